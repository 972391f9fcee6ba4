#include "qvxlator/LocalRegistry.h"

#include "errors/Exception.h"
#include "qvmxl/StatusCodeMapping.h"
#include "xlator/DefaultTranslator.h"
#include "xlator/LuaTranslator.h"

namespace {

const qvxlator_Registration kRegistrations[] = {
    {qvmxl_kTranslatorName, qvxlator_kLuaRegistrationInfo, &qvmxl_createScriptTranslator},
    {"qvxlator_default", "{}", &qvxlator_defaultCreate},
};

}  // namespace

std::span<const qvxlator_Registration> qvxlator_localRegistry() { return kRegistrations; }

qvxlator_Translator* qvmxl_createScriptTranslator(const char* name, const char* registrationInfo,
                                                  qverr::Status* status) {
  return qvxlatorlua_createWithUnmap(name, registrationInfo, &qvmxl_unmapErrorCode, status);
}

// The shared code's failures inside the plug-in carry its name. Defined beside the registry, which
// every user of the plug-in's translation links, so that tests of plug-in code get it too.
const char* qverr_libraryComponent() { return qvmxl_kComponent; }

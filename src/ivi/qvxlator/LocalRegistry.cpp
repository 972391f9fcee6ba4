/*
 * Lists the built-in translators in the order Session::getXlator tries them, each with its
 * registration info and factory, and builds the scripted translator with the device status-code
 * unmapping attached.
 */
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

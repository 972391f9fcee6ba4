// The translator service's entry point into this library, and this library's registrations: they
// sit beside the entry point so that whatever links it links them too.
#include "platform/Export.h"
#include "xlator/DefaultTranslator.h"
#include "xlator/LuaTranslator.h"
#include "xlator/Translator.h"

QV_EXTERN_C qvxlator_Translator* qvxlator_exported_create(const char* name, const char* registrationInfo,
                                                          qverr::Status* status) {
  return qvxlator_createExported(name, registrationInfo, status);
}

// The order of these definitions is the order of the lists.
static qvxlator_ExportedEntry luaExported("mxlator_qv7391API", &qvxlatorlua_create);
static qvxlator_LocalEntry luaLocal("mxlator_qv7391API", qvxlator_kLuaRegistrationInfo, &qvxlatorlua_create);
static qvxlator_LocalEntry defaultLocal("qvxlator_default", "{}", &qvxlator_defaultCreate);

// The translator service's entry point into this library.
#include "platform/Export.h"
#include "xlator/Translator.h"

QV_EXTERN_C qvxlator_Translator* qvxlator_exported_create(const char* name, const char* registrationInfo,
                                                          qverr::Status* status) {
  return qvxlator_createExported(name, registrationInfo, status);
}

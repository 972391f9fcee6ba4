// The translators the plug-in and its auxiliary library carry themselves, and the translator name
// their descriptions use. The component name is each library's own (qverr_libraryComponent).
#pragma once

#include <span>

#include "xlator/Translator.h"

inline constexpr const char* qvmxl_kTranslatorName = "mxlator_Tarvix";

struct qvxlator_Registration {
  const char* name;
  const char* registrationInfo;
  qvxlator_CreateFn create;
};

// In lookup order: the scripted translator "mxlator_Tarvix", then "qvxlator_default". Any other
// name, "mxlator_qv7391API" included, is the translator service's.
std::span<const qvxlator_Registration> qvxlator_localRegistry();

// The scripted translator, looking descriptions up under the device library's original codes.
qvxlator_Translator* qvmxl_createScriptTranslator(const char* name, const char* registrationInfo,
                                                  qverr::Status* status);

// The translators the plug-in carries itself, and the names its descriptions use.
#pragma once

#include <span>

#include "xlator/Translator.h"

inline constexpr const char* qvmxl_kComponent = "Tarvix7391";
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

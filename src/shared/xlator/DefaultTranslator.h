// The translator "qvxlator_default": static descriptions read straight from the shared
// error folder, no scripts and no dynamic description.
#pragma once

#include "xlator/Translator.h"

qvxlator_Translator* qvxlator_defaultCreate(const char* name, const char* registrationInfo,
                                            qverr::Status* status);
char* qvxlator_defaultGetStaticDesc(qvxlator_Translator* translator, int32_t code, uint32_t languageAndHints,
                                    qvxlator_AllocFn alloc, void* allocContext, qverr::Status* status);

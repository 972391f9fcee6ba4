// Path variables ("$_qvShared32Dir", or a translator's own registry values) and their expansion.
#pragma once

#include <string_view>

#include "platform/HtlString.h"

namespace qverr {
struct Status;
}

// Sets `out` to the variable's value: a built-in folder (name compared exactly), else the value
// of that name under the translator's registry key, without trailing zero characters.
void qvxlator_lookupVariable(std::string_view translatorName, std::string_view variableName,
                             qvhtl::String& out, qverr::Status& status);

// Expands every "$name" (up to the next '/') in place; '\' separators become '/'. Inserted
// values are not expanded again, so a value naming its own variable cannot loop.
void qvxlatormgr_expandPath(std::string_view translatorName, qvhtl::String& path, qverr::Status& status);

// Conversion of code-page text (1252, 932, 949, 936, ...) to UTF-8.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/HtlString.h"

namespace qverr {
struct Status;
}

// Appends the text, converted from the code page, to `out`. ASCII text is appended unchanged;
// a sequence that is invalid or cut off in the code page stores -52027.
void qvsstutf8_mbsToUtf8(std::string_view text, int32_t codePage, qvhtl::String& out, qverr::Status& status);

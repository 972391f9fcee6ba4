// Conversion between UTF-8 and the code pages of the error texts' languages (1252, 932, 949, 936).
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

// Code-page kinds: 0 the locale's own, 1 to 3 Western European (1252), 4 Japanese (932), 5 Korean
// (949), 6 Simplified Chinese (936); any other kind gives 0xFFFF, which no conversion accepts.
int32_t qvsstutf8_codePageForKind(int32_t kind);

// Sets `out` to the UTF-16 form of text in the kind's code page. Returns 0, -52000 when memory runs
// out, or -52027 when the text does not convert; `out` may then hold anything.
int32_t qvsstutf8_codePageToWide(std::string_view text, int32_t kind, qvhtl::WideString& out);

// Appends the code point's UTF-8 bytes to `out`; the code point is not validated.
qvhtl::String& qvsstutf8_appendUtf8(uint32_t codePoint, qvhtl::String& out, qverr::Status& status);

// Appends the UTF-8 text converted to the kind's code page. A character the code page lacks becomes
// '?'; nothing is substituted by a look-alike. Returns 0, -52000 when memory runs out, or -52027
// (nothing appended) when the text is not valid UTF-8 or the kind has no usable code page. ASCII
// text is appended unchanged for every kind.
int32_t qvsstutf8_utf8ToCodePage(std::string_view text, int32_t kind, qvhtl::String& out,
                                 qverr::Status& status);

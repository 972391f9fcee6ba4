// Small text functions of the plug-in's parsers: trimming, separated tokens, decimal integers and
// booleans. Each takes the status last and does nothing once it holds an error (a function with a
// result then answers 0 or false); failures are IVI bad-option-value errors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/HtlString.h"

namespace qverr {
struct Status;
}

namespace qvslid {

// Blanks: space, tab, carriage return and line feed.
inline constexpr std::string_view kBlanks = " \t\r\n";

void trimWhitespace(qvhtl::String& text, qverr::Status& status);
// Trimmed view of the text.
std::string_view trimmedView(std::string_view text);

// Positions of the first and last character not in the set (ASCII letters match either case), or -1.
int64_t findFirstNotOf(std::string_view text, std::string_view set, qverr::Status& status);
int64_t findLastNotOf(std::string_view text, std::string_view set, qverr::Status& status);

// The trimmed text from the cursor up to the separator (or `end`). A non-empty token moves the
// cursor past the separator (or to `end`) and answers true; a cursor at or past `end` answers
// false without an error; an empty token records the empty-token error and answers false.
bool readToken(std::string_view source, size_t& cursor, size_t end, char separator, qvhtl::String& token,
               qverr::Status& status);
// The empty-token error of `readToken`.
void recordEmptyToken(qverr::Status& status);

// Decimal digits only; a value beyond 64 bits is refused like any other unreadable text.
uint64_t parseUInt64(std::string_view text, qverr::Status& status);
// Below 2^32.
uint64_t parseUInt32(std::string_view text, qverr::Status& status);
// One leading '-' and a magnitude below 2^63.
int64_t parseInt64(std::string_view text, qverr::Status& status);
// Within the int32 range.
int64_t parseInt32(std::string_view text, qverr::Status& status);
// "1", "VI_TRUE", "true" or "0", "VI_FALSE", "false", in any letter case.
bool parseBoolean(std::string_view text, qverr::Status& status);

// ASCII letters compare without regard to case.
bool equalsNoCase(std::string_view first, std::string_view second);
size_t findNoCase(std::string_view text, std::string_view word, size_t start = 0);

}  // namespace qvslid

/*
 * Implements the text helpers of the plug-in's parsers over string views, folding ASCII letters to
 * lower case for every case-blind comparison. Every failure goes through recordBadValue, so each
 * one records the IVI bad-option-value error tagged with this file and a location number. The
 * integer parsers are layered: the 32-bit forms call the 64-bit ones and then narrow the range,
 * and the signed forms strip one minus sign and reuse the unsigned digit loop.
 */
#include "qvslid/utilities/parserStringUtils.h"

#include <limits>

#include "errors/Status.h"
#include "qvslid/utilities/IviErrors.h"
#include "qvslid/grammar/ParserError.h"

namespace qvslid {

namespace {

constexpr const char* kFile = "parserStringUtils";

// Every failure in this file takes this path; the line argument is only a location tag carried
// into the recorded error.
void recordBadValue(qverr::Status& status, int32_t line) {
  recordError(status, ivierrors::ERR_BAD_OPTION_VALUE, "ivierrors::ERR_BAD_OPTION_VALUE", kFile, line);
}

// Only 'A' to 'Z' change; digits, punctuation and bytes above 127 pass through unchanged, so
// accented letters never match across case.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Scans the whole set for each character, so findFirstNotOf costs the text length times the set
// length; letters in the set match either case.
bool inSet(char c, std::string_view set) {
  for (char s : set) {
    if (lowerAscii(s) == lowerAscii(c)) return true;
  }
  return false;
}

}  // namespace

// Lengths are compared first, so "abc" and "ABCD" fail without a loop; equal lengths then compare
// byte by byte after lowering.
bool equalsNoCase(std::string_view first, std::string_view second) {
  if (first.size() != second.size()) return false;
  for (size_t i = 0; i < first.size(); ++i) {
    if (lowerAscii(first[i]) != lowerAscii(second[i])) return false;
  }
  return true;
}

// Tries each start from `start` while the word still fits: findNoCase("Ch1, ch2", "CH", 1) skips
// index 0 and answers 5. A start past the end, or a word longer than the text, answers npos.
size_t findNoCase(std::string_view text, std::string_view word, size_t start) {
  if (word.size() > text.size()) return std::string_view::npos;
  for (size_t i = start; i + word.size() <= text.size(); ++i) {
    if (equalsNoCase(text.substr(i, word.size()), word)) return i;
  }
  return std::string_view::npos;
}

// Empty or all-blank text answers an empty view; otherwise the view runs from the first to the
// last non-blank, so " a b\n" gives "a b" with the inner blank kept.
std::string_view trimmedView(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

void trimWhitespace(qvhtl::String& text, qverr::Status& status) {
  if (status.code < 0) return;
  const std::string_view trimmed = trimmedView(text.view());
  text.assign(trimmed, status);
}

// Answers 0, not -1, when the status already holds an error, so callers check the status before
// the position. Text "  x" with set " " answers 2; text "   " answers -1.
int64_t findFirstNotOf(std::string_view text, std::string_view set, qverr::Status& status) {
  if (status.code < 0) return 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!inSet(text[i], set)) return static_cast<int64_t>(i);
  }
  return -1;
}

int64_t findLastNotOf(std::string_view text, std::string_view set, qverr::Status& status) {
  if (status.code < 0) return 0;
  // The post-decrement test lets an empty text skip the loop without forming an index; "ab  " with
  // set " " answers 1.
  for (size_t i = text.size(); i-- > 0;) {
    if (!inSet(text[i], set)) return static_cast<int64_t>(i);
  }
  return -1;
}

void recordEmptyToken(qverr::Status& status) { recordBadValue(status, 52); }

// With separator ',': "a, b," reads "a" (cursor 2), then "b" (cursor 5, the end), then answers
// false with no error; ",a" or "a,,b" meets an empty token and records the error. On false the
// cursor stays where it was.
bool readToken(std::string_view source, size_t& cursor, size_t end, char separator, qvhtl::String& token,
               qverr::Status& status) {
  if (status.code < 0) return false;
  token.clear();
  // An `end` past the source is clamped, so a caller may pass npos to read to the end.
  if (end > source.size()) end = source.size();
  if (cursor >= end) return false;
  const std::string_view rest = source.substr(cursor, end - cursor);
  const size_t found = rest.find(separator);
  token.assign(trimmedView(rest.substr(0, found)), status);
  if (status.code < 0) return false;
  if (token.empty()) {
    recordEmptyToken(status);
    return false;
  }
  // Without a separator the rest is consumed; with one, the cursor lands just after it, ready for
  // the next token.
  cursor = found == std::string_view::npos ? end : cursor + found + 1;
  return true;
}

uint64_t parseUInt64(std::string_view text, qverr::Status& status) {
  if (status.code < 0) return 0;
  // A leading '-' is refused here, so "-0" fails too; parseInt64 strips its own sign before
  // calling.
  if (text.empty() || text.front() == '-') {
    recordBadValue(status, 96);
    return 0;
  }
  uint64_t value = 0;
  // The overflow test is value*10+digit > max rearranged so that it cannot overflow itself: with
  // value 1844674407370955161, digit 5 passes and gives the 64-bit maximum, while digit 6 is
  // refused.
  for (char c : text) {
    const auto digit = static_cast<uint64_t>(c - '0');
    // An overflowing value is as unreadable as a stray character, not the text's value.
    if (c < '0' || c > '9' || value > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
      recordBadValue(status, 114);
      return 0;
    }
    value = value * 10 + digit;
  }
  return value;
}

uint64_t parseUInt32(std::string_view text, qverr::Status& status) {
  if (status.code < 0) return 0;
  const uint64_t value = parseUInt64(text, status);
  if (status.code < 0) return 0;
  if (value > std::numeric_limits<uint32_t>::max()) {
    recordBadValue(status, 132);
    return 0;
  }
  return value;
}

int64_t parseInt64(std::string_view text, qverr::Status& status) {
  if (status.code < 0) return 0;
  // "-" alone is refused here because stripping its sign would leave empty text; "--1" fails in
  // parseUInt64 on its second '-'.
  if (text.empty() || text == "-") {
    recordBadValue(status, 151);
    return 0;
  }
  const bool negative = text.front() == '-';
  const uint64_t magnitude = parseUInt64(negative ? text.substr(1) : text, status);
  if (status.code < 0) return 0;
  // "-9223372036854775808" is refused as well, since its magnitude exceeds the int64 maximum.
  if (magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    recordBadValue(status, 167);
    return 0;
  }
  const auto value = static_cast<int64_t>(magnitude);
  return negative ? -value : value;
}

int64_t parseInt32(std::string_view text, qverr::Status& status) {
  if (status.code < 0) return 0;
  const int64_t value = parseInt64(text, status);
  if (status.code < 0) return 0;
  // The result stays an int64 although it is bounded to int32: "-2147483648" passes and
  // "-2147483649" is refused.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    recordBadValue(status, 185);
    return 0;
  }
  return value;
}

bool parseBoolean(std::string_view text, qverr::Status& status) {
  if (status.code < 0) return false;
  // Whole words only, after case folding: " true" with a blank, or "yes", records the error and
  // answers false.
  for (std::string_view word : {"1", "VI_TRUE", "true"}) {
    if (equalsNoCase(text, word)) return true;
  }
  for (std::string_view word : {"0", "VI_FALSE", "false"}) {
    if (equalsNoCase(text, word)) return false;
  }
  recordBadValue(status, 205);
  return false;
}

}  // namespace qvslid

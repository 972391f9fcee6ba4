// The parsers' text functions: trimming, tokens, decimal numbers, booleans and the wide form.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "ParserTestSupport.h"
#include "qvslid/utilities/parserStringUtils.h"
#include "qvslid/utilities/stringUtils.h"

namespace {

using qvslidtest::expectParserError;
using qvslidtest::kBadOptionValue;
using qvtest::StatusHolder;

// Checks the qvslid text helpers: trimming, readToken, the decimal and boolean readers,
// findFirstNotOf/findLastNotOf and toWideString. Small wrappers turn each call into a string, so
// one table can compare results and, for refusals, the parserStringUtils line that
// expectParserError reports. Every case is then run again on a status already at -7, to show that
// an earlier error stays unchanged and gains no detail. The last test converts narrow text to
// UTF-16 in the C locale, including a byte its code set lacks.
std::string trimmed(const char* text, qverr::Status& status) {
  qvhtl::String s;
  s.assign(text, status);
  qvslid::trimWhitespace(s, status);
  return std::string(s.view());
}

std::string token(const char* text, size_t cursor, char separator, qverr::Status& status) {
  qvhtl::String out;
  const bool read = qvslid::readToken(text, cursor, std::string_view(text).size(), separator, out, status);
  // The flag, token and cursor are joined into one string. readToken moves the cursor past the
  // separator (" a :b" from 0 ends at 4) and leaves it in place when it reads nothing.
  return (read ? "true:" : "false:") + std::string(out.view()) + "@" + std::to_string(cursor);
}

// A decimal or boolean reader's answer as text.
template <class Parse>
std::function<std::string(qverr::Status&)> number(Parse parse, const char* text) {
  // Integers print as digits and booleans as "1" or "0", so every reader fits the same case table.
  return [=](qverr::Status& s) { return std::to_string(parse(text, s)); };
}

TEST(ParserStringUtils, ResultsAndRefusals) {
  struct Case {
    const char* what;
    std::function<std::string(qverr::Status&)> run;
    std::string result;
    int32_t line;  // 0: no error
  };
  using S = qverr::Status;
  // Each failing reader returns 0, and the line shows which check refused. Unsigned input with a
  // minus or nothing is refused at one line, and a plus sign, blanks, a bad digit or overflow at
  // another. "-" and an empty string are refused by the signed reader, and a magnitude one past
  // the positive i64 limit has its own check. The search functions ignore case: in "aAbA", both
  // "a" and "A" match "a", so the first other character is at 2. When every character is in the
  // set, the result is -1.
  const Case cases[] = {
      {"blanks trim to empty", [](S& s) { return trimmed(" \t\r\n ", s); }, "", 0},
      {"inner blanks stay", [](S& s) { return trimmed("\t a  b\n", s); }, "a  b", 0},
      {"token to the separator", [](S& s) { return token(" a :b", 0, ':', s); }, "true:a@4", 0},
      {"token to the end", [](S& s) { return token("a:b", 2, ':', s); }, "true:b@3", 0},
      {"token at the end", [](S& s) { return token("a:", 2, ':', s); }, "false:@2", 0},
      {"separator at the cursor", [](S& s) { return token("a:;b", 2, ';', s); }, "false:@2", 52},
      {"blank token", [](S& s) { return token("  ;b", 0, ';', s); }, "false:@0", 52},
      {"leading zeros", number(qvslid::parseUInt64, "007"), "7", 0},
      {"plus sign", number(qvslid::parseUInt64, "+7"), "0", 114},
      {"blank before", number(qvslid::parseUInt64, " 7"), "0", 114},
      {"blank after", number(qvslid::parseUInt64, "7 "), "0", 114},
      {"unsigned minus", number(qvslid::parseUInt64, "-7"), "0", 96},
      {"unsigned empty", number(qvslid::parseUInt64, ""), "0", 96},
      {"largest u64", number(qvslid::parseUInt64, "18446744073709551615"), "18446744073709551615", 0},
      {"u64 overflow", number(qvslid::parseUInt64, "18446744073709551616"), "0", 114},
      {"u64 far overflow", number(qvslid::parseUInt64, "99999999999999999999"), "0", 114},
      {"signed minus", number(qvslid::parseInt64, "-7"), "-7", 0},
      {"double minus", number(qvslid::parseInt64, "--7"), "0", 96},
      {"minus alone", number(qvslid::parseInt64, "-"), "0", 151},
      {"signed empty", number(qvslid::parseInt64, ""), "0", 151},
      {"i64 magnitude", number(qvslid::parseInt64, "9223372036854775808"), "0", 167},
      {"i64 overflow", number(qvslid::parseInt64, "-18446744073709551617"), "0", 114},
      {"largest i64", number(qvslid::parseInt64, "-9223372036854775807"), "-9223372036854775807", 0},
      {"u32 limit", number(qvslid::parseUInt32, "4294967295"), "4294967295", 0},
      {"u32 overflow", number(qvslid::parseUInt32, "4294967296"), "0", 132},
      {"u32 bad digit", number(qvslid::parseUInt32, "4x"), "0", 114},
      {"i32 overflow", number(qvslid::parseInt32, "2147483648"), "0", 185},
      {"i32 underflow", number(qvslid::parseInt32, "-2147483649"), "0", 185},
      {"i32 lowest", number(qvslid::parseInt32, "-2147483648"), "-2147483648", 0},
      {"VI_true", number(qvslid::parseBoolean, "VI_true"), "1", 0},
      {"FALSE", number(qvslid::parseBoolean, "FALSE"), "0", 0},
      {"0", number(qvslid::parseBoolean, "0"), "0", 0},
      {"yes", number(qvslid::parseBoolean, "yes"), "0", 205},
      {"first not of", [](S& s) { return std::to_string(qvslid::findFirstNotOf("aAbA", "a", s)); }, "2", 0},
      {"last not of", [](S& s) { return std::to_string(qvslid::findLastNotOf("xAbA", "aB", s)); }, "0", 0},
      {"all in the set", [](S& s) { return std::to_string(qvslid::findLastNotOf("  ", " ", s)); }, "-1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StatusHolder status;
    EXPECT_EQ(c.run(status.status), c.result);
    if (c.line == 0) {
      EXPECT_EQ(status.code(), 0) << status.json();
    } else {
      expectParserError(status, kBadOptionValue, "ivierrors::ERR_BAD_OPTION_VALUE", "parserStringUtils",
                        c.line);
    }
    // An earlier error stands.
    StatusHolder failed(-7);
    c.run(failed.status);
    EXPECT_EQ(failed.code(), -7);
    // An empty json() shows that no error detail was added to the earlier status.
    EXPECT_EQ(failed.json(), "");
  }
}

TEST(ParserStringUtils, EarlierStatus) {
  StatusHolder failed(-7);
  // Under an earlier error every reader returns 0 or false without parsing.
  EXPECT_EQ(qvslid::parseUInt64("7", failed.status), 0u);
  EXPECT_EQ(qvslid::parseInt32("-7", failed.status), 0);
  EXPECT_FALSE(qvslid::parseBoolean("1", failed.status));
  EXPECT_EQ(qvslid::findFirstNotOf("ab", "a", failed.status), 0);
  // An error replaces a warning.
  StatusHolder status(5);
  EXPECT_EQ(qvslid::parseInt32("2147483648", status.status), 0);
  // The warning 5 is replaced by the i32 overflow error, reported at the same line as in the case
  // table.
  expectParserError(status, kBadOptionValue, "ivierrors::ERR_BAD_OPTION_VALUE", "parserStringUtils", 185);
}

TEST(StringUtils, WideFormFromTheLocalesCodePage) {
  StatusHolder status;
  qvhtl::WideString wide;
  qvslid::toWideString("Bitfile a.yqbitx", wide, status.status);
  EXPECT_EQ(std::u16string(wide.view()), u"Bitfile a.yqbitx");
  qvslid::toWideString("", wide, status.status);
  EXPECT_TRUE(wide.empty());
  // The explicit length carries an embedded NUL, and conversion stops there, giving "ab".
  qvslid::toWideString(std::string_view("ab\0cd", 5), wide, status.status);
  EXPECT_EQ(std::u16string(wide.view()), u"ab");
  EXPECT_EQ(status.code(), 0) << status.json();

  // The test runs in the C locale, whose code set has no byte above 0x7F.
  wide.assign(u"kept", status.status);
  qvslid::toWideString("caf\xE9", wide, status.status);
  EXPECT_EQ(std::u16string(wide.view()), u"kept");
  expectParserError(status, static_cast<int32_t>(0xBFFA914D),
                    "qvmxl::kErrorKestrixCantUseStringDueToUnknownChar", "stringUtils", 94);
}

}  // namespace

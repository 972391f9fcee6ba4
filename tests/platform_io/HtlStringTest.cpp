/*
 * Checks the status-passing string type and the UTF-8/UTF-16 conversions. Each test builds a
 * qvhtl::String or WideString, calls its operations with a qverr::Status, and compares the
 * resulting text and status code. StatusHolder releases the status's JSON at scope end, so each
 * test or loop pass owns one status. toWide and toUtf8 convert with a status of their own and fail
 * the calling test on a nonzero code. A failed growth is expected to be reported through the
 * status and its JSON rather than thrown.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "errors/Status.h"
#include "platform/HtlString.h"
#include "platform/WideText.h"

namespace {

// Releases the status through qverr_freeStatus when it goes out of scope; json() gives an empty
// string when no JSON is attached, so comparisons never receive a null pointer.
class StatusHolder {
 public:
  ~StatusHolder() { qverr_freeStatus(&status); }
  std::string json() const { return status.json != nullptr ? status.json : ""; }
  qverr::Status status;
};

// The steps run in order on one string, so each capacity depends on the one before. Requests up to
// 127 keep the first capacity of 127. A request of 128 grows it to 190, which is 127 plus 63, half
// of 127 rounded down. The request of 400 is above 190 * 1.5 = 285, so it is taken as it is. The
// request of 401 then grows to 600, which is 400 * 1.5.
TEST(HtlString, ReserveGrowsByTheStringRule) {
  StatusHolder s;
  qvhtl::String text;
  const struct {
    size_t request;
    size_t capacity;
  } steps[] = {{0, 127}, {10, 127}, {127, 127}, {128, 190}, {400, 400}, {401, 600}};
  for (const auto& step : steps) {
    EXPECT_TRUE(text.reserve(step.request, s.status));
    EXPECT_EQ(text.capacity(), step.capacity) << step.request;
  }
  EXPECT_EQ(s.status.code, 0);
}

// Each pass gets a fresh holder and string so every request starts from a clean status; the
// expected JSON is compared whole, including the reporting file and line.
TEST(HtlString, GrowthFailureIsReportedNotThrown) {
  for (size_t request : {SIZE_MAX, SIZE_MAX - 1, SIZE_MAX / 2}) {
    StatusHolder s;
    qvhtl::String text;
    EXPECT_FALSE(text.reserve(request, s.status));
    EXPECT_EQ(s.status.code, -52000);
    EXPECT_EQ(s.json(), R"({"error_constant":"qvapalerr_memoryFull","file":"qvhtl/err/Allocator","line":32,)"
                        R"("component":"qv7391API"})");
    // Once the status holds an error, mutations do nothing.
    text.append("abc", s.status);
    EXPECT_TRUE(text.empty());
  }
}

TEST(HtlString, RangesInsideTheOwnBufferSurviveGrowth) {
  StatusHolder s;
  qvhtl::String text;
  text.assign(std::string(127, 'x'), s.status);
  text.append(text.view(), s.status);  // grows while reading its own buffer
  // 254 is 127 doubled; the appended view pointed into the old buffer, and the correct result
  // shows it was read before that buffer was released.
  EXPECT_EQ(text.view(), std::string(254, 'x'));

  text.assign("abcdef", s.status);
  // The inserted "def" comes from the same buffer; inserting it at index 1 gives "a", then "def",
  // then "bcdef".
  text.insert(1, text.view().substr(3), s.status);
  EXPECT_EQ(text.view(), "adefbcdef");
  // A count running past the end is clipped, so erasing from 4 leaves the first four characters.
  text.erase(4, 100, s.status);
  EXPECT_EQ(text.view(), "adef");
  // Assigning a tail of the string's own text: "ef" out of "adef".
  text.assign(text.view().substr(2), s.status);
  EXPECT_EQ(text.view(), "ef");
  EXPECT_EQ(text.find('f'), 1u);
  EXPECT_EQ(text.find('z'), qvhtl::String::npos);
  EXPECT_EQ(s.status.code, 0);
}

// Trailing backslash, slash, tab, CR, LF, NUL and space are removed, and so are leading blanks; a
// lone "/" trims to nothing, while the inner space of "a b" stays. The NUL case is built with an
// explicit length of 9 so both NUL bytes reach assign.
TEST(HtlString, TrimDropsSeparatorsZerosAndBlanks) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"C:\\Shared\\ ", "C:\\Shared"},
      {"  /opt/qv/shared/\t\r\n", "/opt/qv/shared"},
      {std::string("/srv/qv\0\0", 9), "/srv/qv"},
      {"/", ""},
      {"  ", ""},
      {"a b", "a b"},
  };
  for (const auto& c : cases) {
    StatusHolder s;
    qvhtl::String text;
    text.assign(c.in, s.status);
    text.trim(s.status);
    EXPECT_EQ(text.view(), c.out);
  }
}

// Returns a std::u16string copy of the converted text; a nonzero status code fails the calling
// test.
std::u16string toWide(std::string_view utf8) {
  qverr::Status status;
  qvhtl::WideString wide;
  qvsstutf8_utf8ToWide(utf8, wide, status);
  EXPECT_EQ(status.code, 0);
  return std::u16string(wide.view());
}

std::string toUtf8(std::u16string_view wide) {
  qverr::Status status;
  qvhtl::String utf8;
  qvsstutf8_wideToUtf8(wide, utf8, status);
  EXPECT_EQ(status.code, 0);
  return std::string(utf8.view());
}

TEST(WideText, ConvertsBothWays) {
  // As the expected values show, a four-byte sequence becomes a surrogate pair, and that pair
  // converts back to the same four bytes.
  EXPECT_EQ(toWide("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
  EXPECT_EQ(toUtf8(toWide("\xF0\x9F\x98\x80")), "\xF0\x9F\x98\x80");
  EXPECT_EQ(toUtf8(toWide("Kan\xE5\xAD\x97 \xC3\xA9")), "Kan\xE5\xAD\x97 \xC3\xA9");
  // A truncated sequence at the end is not rejected: each leftover byte becomes a code unit of the
  // same value.
  EXPECT_EQ(toWide("a\xE2\x82"), (std::u16string{u'a', 0xE2, 0x82}));
}

// A surrogate without its partner is written as its own three-byte form. When a lone high
// surrogate is followed by a valid pair, the pair still converts normally.
TEST(WideText, SurrogateWithoutPartnerStandsForItself) {
  const struct {
    std::u16string wide;
    std::string utf8;
  } cases[] = {
      {{0xD800}, "\xED\xA0\x80"},
      {{0xD800, u'A'},
       "\xED\xA0\x80"
       "A"},
      {{0xD800, 0xD800, 0xDC00}, "\xED\xA0\x80\xF0\x90\x80\x80"},
      {{0xDC00}, "\xED\xB0\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(toUtf8(c.wide), c.utf8);
}

// The allocating forms return heap memory that the caller releases with std::free, and they return
// null for a null input.
TEST(WideText, AllocatingShims) {
  char16_t* wide = qvsstutf8_toWideAlloc("\xC3\xA9t\xC3\xA9");
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(std::u16string_view(wide), u"\u00E9t\u00E9");
  char* back = qvsstutf8_toUtf8Alloc(wide);
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(back, "\xC3\xA9t\xC3\xA9");
  std::free(back);
  std::free(wide);
  EXPECT_EQ(qvsstutf8_toWideAlloc(nullptr), nullptr);
  EXPECT_EQ(qvsstutf8_toUtf8Alloc(nullptr), nullptr);
}

}  // namespace

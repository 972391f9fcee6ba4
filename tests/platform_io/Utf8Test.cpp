/*
 * Tests the UTF-8 helpers: the lenient decoder, the strict decoder with its result codes, the
 * encoder, case folding and case-insensitive comparison. Inputs are copied into ExactBuffer, so
 * every call reads a heap block of exactly the text's size with no terminator after it. decodeAll
 * drives the lenient decoder until the cursor reaches the end. The comparison tables run each pair
 * in both orders and expect the negated result, and malformed or truncated text must compare
 * without reading beyond its range.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/Utf8.h"

namespace {

// A heap copy of exactly the text's bytes, so the sanitizer sees any read past the end.
class ExactBuffer {
 public:
  // Allocates exactly size bytes and adds no terminator; an empty text still gets a valid
  // zero-length array.
  explicit ExactBuffer(std::string_view text) : size_(text.size()), bytes_(new char[text.size()]) {
    std::memcpy(bytes_.get(), text.data(), text.size());
  }
  std::string_view view() const { return {bytes_.get(), size_}; }

 private:
  size_t size_;
  std::unique_ptr<char[]> bytes_;
};

// The loop relies on every call advancing the cursor by at least one byte; bytes the decoder
// cannot use come back as their own values.
std::vector<uint32_t> decodeAll(std::string_view text) {
  ExactBuffer buffer(text);
  std::vector<uint32_t> out;
  const char* cursor = buffer.view().data();
  const char* end = cursor + text.size();
  while (cursor < end) out.push_back(qvsstutf8_decodeUtf8(cursor, end));
  return out;
}

struct CompareCase {
  const char* left;
  const char* right;
  int32_t expected;
};

// Each row is checked in both orders, with results of -1, 0 or 1. The rows show folding for ASCII,
// for Latin up to U+0232, for the U+1Exx letters, and for the Roman numerals, circled letters and
// fullwidth letters. Greek and Cyrillic compare by code point. Multi-character folds such as the
// sharp s and the ffi ligature match their expansions, and a shorter prefix compares less.
TEST(CompareNoCase, FoldsTheSixRangesOnly) {
  const CompareCase cases[] = {
      {"Channel0", "CHANNEL0", 0},
      {"stra\u00DFe", "STRASSE", 0},
      {"\uFB03", "ffi", 0},
      {"\uFB03", "FFI", 0},
      {"\u0130", "i\u0307", 0},
      {"a", "ab", -1},
      {"ab", "a", 1},
      {"", "", 0},
      {"", "a", -1},
      {"b", "A", 1},
      {"\u00C9t\u00C9", "\u00E9t\u00E9", 0},
      {"\u0232", "\u0233", 0},   // last folded Latin code point
      {"\u0244", "\u0289", -1},  // just past the Latin range: case-sensitive
      {"\u1E00", "\u1E01", 0},
      {"\u1E9B", "\u1E61", 0},
      {"\u2160", "\u2170", 0},   // Roman numerals
      {"\u24B6", "\u24D0", 0},   // circled letters
      {"\uFF21", "\uFF41", 0},   // fullwidth letters
      {"\u03A9", "\u03C9", -1},  // Greek is not folded
      {"\u0410", "\u0430", -1},  // nor Cyrillic
      {"\U0001F600", "\U0001F600x", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qvsstutf8_compareNoCase(c.left, c.right), c.expected) << c.left << " vs " << c.right;
    EXPECT_EQ(qvsstutf8_compareNoCase(c.right, c.left), -c.expected) << c.right << " vs " << c.left;
  }
}

// Covers every pair of ASCII bytes. Each byte is followed by 'x' and passed with an explicit
// length of 2, so even NUL is compared. caseFold returns 1 for every ASCII code point, so the
// first folded value alone decides the expected order.
TEST(CompareNoCase, AsciiComparesAsItsFoldedCodePoints) {
  for (int a = 0; a < 0x80; ++a) {
    uint32_t folded[3] = {};
    ASSERT_EQ(qvsstutf8_caseFold(static_cast<uint32_t>(a), folded), 1);
    for (int b = 0; b < 0x80; ++b) {
      uint32_t other[3] = {};
      qvsstutf8_caseFold(static_cast<uint32_t>(b), other);
      const char left[] = {static_cast<char>(a), 'x'};
      const char right[] = {static_cast<char>(b), 'x'};
      const int expected = folded[0] == other[0] ? 0 : (folded[0] < other[0] ? -1 : 1);
      ASSERT_EQ(qvsstutf8_compareNoCase({left, 2}, {right, 2}), expected) << a << " " << b;
    }
  }
  // ASCII letters against a non-ASCII code point that folds to them.
  EXPECT_EQ(qvsstutf8_compareNoCase("FF", "\xEF\xAC\x80"), 0);  // the ligature ff
}

// Each side is copied into an ExactBuffer, so no terminator lies beyond the last byte.
TEST(CompareNoCase, MalformedTextStaysInsideItsRange) {
  const CompareCase cases[] = {
      {"a\xE2\x82", "A\xE2\x82", 0},          // truncated three-byte sequence at the end
      {"x\xF0\x9F\x98", "X\xF0\x9F\x98", 0},  // truncated four-byte sequence
      {"\xC3", "\xC3", 0},
      {"\xC3X", "\xC3x", 0},  // a lead byte without continuation stands for itself
      {"\xC3", "\u00E3", 0},  // ... and so folds like U+00C3
      {"\x80Z", "\x80z", 0},
      {"\xF8\xFFq", "\xF8\xFFQ", 0},
  };
  for (const auto& c : cases) {
    ExactBuffer left(c.left);
    ExactBuffer right(c.right);
    EXPECT_EQ(qvsstutf8_compareNoCase(left.view(), right.view()), c.expected) << c.left;
  }
  // Every prefix of a text full of multi-byte sequences ends inside a sequence at some point.
  const std::string text = "\u00DF\u20AC\U0001F600\u0130\uFB03";
  for (size_t n = 0; n <= text.size(); ++n) {
    ExactBuffer prefix(std::string_view(text).substr(0, n));
    // Each prefix compared with itself must give 0. The call against "SS" only has to finish
    // inside the range, so its result is discarded.
    EXPECT_EQ(qvsstutf8_compareNoCase(prefix.view(), prefix.view()), 0);
    (void)qvsstutf8_compareNoCase(prefix.view(), "SS");
  }
}

// The lenient decoder turns each byte it cannot use into a code point of the same value and moves
// on by one byte. Overlong forms and encoded surrogates are not rejected and decode to their
// values.
TEST(Utf8Decode, DecodesWithinTheRange) {
  const struct {
    const char* bytes;
    std::vector<uint32_t> expected;
  } cases[] = {
      {"A", {0x41}},
      {"\xC3\xA9", {0xE9}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xC3", {0xC3}},
      {"\xE2\x82", {0xE2, 0x82}},
      {"\xC3\x41", {0xC3, 0x41}},
      {"\xE2\x41\xAC", {0xE2, 0x41, 0xAC}},
      {"\x80", {0x80}},
      {"\xF8\x88\x80\x80\x80", {0xF8, 0x88, 0x80, 0x80, 0x80}},
      {"\xF4\x90\x80\x80", {0xF4, 0x90, 0x80, 0x80}},  // beyond U+10FFFF
      {"\xC0\x80", {0x00}},                            // overlong forms decode here
      {"\xED\xA0\x80", {0xD800}},                      // and so do encoded surrogates
  };
  for (const auto& c : cases) EXPECT_EQ(decodeAll(c.bytes), c.expected) << c.bytes;
}

// The strict form returns 0 on success and moves the cursor past the sequence. On any failure it
// leaves both the cursor and codePoint as they were, which the initial value shows. By the table:
// 1 is empty or truncated input, 2 a byte that cannot start a sequence, 3 a lead byte followed by
// a non-continuation byte, 4 an overlong form, and 5 a surrogate or a value above U+10FFFF.
TEST(Utf8StrictDecode, ResultsAndCursor) {
  const struct {
    std::string bytes;
    int32_t result;
    uint32_t codePoint;
    size_t length;
  } cases[] = {
      {"A", 0, 0x41, 1},
      {"\xC3\xA9", 0, 0xE9, 2},
      {"\xE2\x82\xAC", 0, 0x20AC, 3},
      {"\xF4\x8F\xBF\xBF", 0, 0x10FFFF, 4},
      {"\xEE\x80\x80", 0, 0xE000, 3},  // just past the surrogates
      {"", 1, 0, 0},
      {"\xE2\x82", 1, 0, 0},
      {"\xF0\x9F\x98", 1, 0, 0},
      {"\x80", 2, 0, 0},
      {"\xBF", 2, 0, 0},
      {"\xF8\x88\x80\x80\x80", 2, 0, 0},
      {"\xFF", 2, 0, 0},
      {"\xC3\x41", 3, 0, 0},
      {"\xE2\x41\xAC", 3, 0, 0},
      {"\xE2\xC3", 3, 0, 0},
      {"\xC0\x80", 4, 0, 0},
      {"\xC1\xBF", 4, 0, 0},
      {"\xE0\x9F\xBF", 4, 0, 0},
      {"\xF0\x8F\xBF\xBF", 4, 0, 0},
      {"\xED\xA0\x80", 5, 0, 0},
      {"\xED\xBF\xBF", 5, 0, 0},
      {"\xF4\x90\x80\x80", 5, 0, 0},
      {"\xF7\xBF\xBF\xBF", 5, 0, 0},
  };
  for (const auto& c : cases) {
    ExactBuffer buffer(c.bytes);
    const char* start = buffer.view().data();
    const char* cursor = start;
    uint32_t codePoint = 0xDEAD;
    EXPECT_EQ(qvsstutf8_decodeUtf8(cursor, start + c.bytes.size(), codePoint), c.result) << c.bytes;
    EXPECT_EQ(cursor, start + c.length) << c.bytes;
    EXPECT_EQ(codePoint, c.result == 0 ? c.codePoint : 0xDEAD) << c.bytes;
  }
}

// The code points sit at the edges of each length: 0x7F and 0x80 for one and two bytes, 0x7FF and
// 0x800 for two and three, 0xFFFF and 0x10000 for three and four, then 0x10FFFF; each encoding
// must decode back to its single code point.
TEST(Utf8Encode, RoundTripsEveryLength) {
  for (uint32_t codePoint : {0x24u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
    char bytes[4];
    const size_t n = qvsstutf8_encodeUtf8(codePoint, bytes);
    EXPECT_EQ(decodeAll(std::string_view(bytes, n)), std::vector<uint32_t>{codePoint}) << codePoint;
  }
}

}  // namespace

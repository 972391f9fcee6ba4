/*
 * Tests the error-status code. A qverr::Status holds a code and a JSON description in a buffer it
 * grows through its reallocate callback. qverr_openOrderedData gives a cursor that appends usages,
 * comments and elaborations to translator_info.ordered_data; a cursor that cannot fit a write
 * turns false and ignores every later write. Code precedence lets the first error stand, lets an
 * error replace a warning, and never lets zero clear a code. Also covered are the low-level JSON
 * insert, escape and read helpers, the fixed-size platform tStatus record and its export, and
 * exceptions built from statuses.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "errors/Json.h"
#include "errors/Status.h"
#include "qvsdo/session/ChannelList.h"

namespace {

constexpr int32_t kAttributeNotFound = static_cast<int32_t>(0xBFFA000C);

// The exact JSON a raise with one attribute usage produces: location members first, then the
// translator envelope with its ordered data. Any change to member order or number formatting
// breaks the comparison.
const char* kNotFoundExample =
    R"({"error_constant":"errorAttributeNotFound","file":"atat/attributes/AttributeRegistry","line":78,)"
    R"("component":"qv7391API","translator":"mxlator_qv7391API","translator_info":{"is_debug":"0","version":1,)"
    R"("ordered_data":[{"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":1150009,"value_type":"uint32_t"},)"
    R"({"type":"usage","usage":"kUsageTypeChannelName","value":"0","value_type":"string"}]}})";

// Checks the buffer invariant: text, zero bytes, and 'J' in the last byte.
void expectInvariant(const qverr::Status& s) {
  ASSERT_NE(s.json, nullptr);
  ASSERT_GE(s.capacity, 2u);
  EXPECT_EQ(s.json[s.capacity - 1], 'J');
  // strnlen stops at capacity, so a buffer without a NUL is caught by the next assertion instead
  // of being read past its end.
  const size_t length = strnlen(s.json, s.capacity);
  // The text and its NUL must both come before the marker byte.
  ASSERT_LT(length + 1, s.capacity);
  for (size_t i = length; i < s.capacity - 1; ++i) ASSERT_EQ(s.json[i], '\0') << i;
  // The text must also parse as one complete JSON value.
  EXPECT_NE(qverr_jsonFindEnd(s.json), nullptr) << s.json;
}

// Frees the status buffer on scope exit, including when a failed assertion returns early.
struct StatusGuard {
  qverr::Status s;
  ~StatusGuard() { qverr_freeStatus(&s); }
};

// The lambda fills the ordered data before the throw; the caught object must be an ExceptionBase
// whose what() is the whole description and whose status keeps the buffer invariant.
TEST(Raise, AttributeNotFoundMatchesTheDocumentedDescription) {
  try {
    qverr_raise(kAttributeNotFound, "errorAttributeNotFound", "atat/attributes/AttributeRegistry", 78,
                [](qverr_JsonCursor& c) { c.addAttributeUsage(1150009, "0"); });
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), kNotFoundExample);
    const auto* base = dynamic_cast<const qverr::ExceptionBase*>(&e);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->code(), kAttributeNotFound);
    expectInvariant(base->status());
  }
}

// A text the user gave is written in the form every record shows it: each byte of a control character,
// and each byte that begins no UTF-8 character, as \xHH; characters, backslashes and texts shown once
// already stay as they are. A channel is written whole, past a NUL.
TEST(Raise, AStringUsageShowsControlCharactersAsBytes) {
  const struct {
    std::string given;
    std::string shown;
  } rows[] = {
      {"0\nAttribute: Trigger Source", "0\\x0AAttribute: Trigger Source"},
      {std::string("1\0x", 3), "1\\x00x"},
      {"a\tb\r\x1b[31m", "a\\x09b\\x0D\\x1B[31m"},
      {"a\x7f\xc2\x85", "a\\x7F\\xC2\\x85"},
      {"VAL_\xe3\x81", "VAL_\\xE3\\x81"},
      {"C:\\path\\\xc3\xa9\xe3\x82\xa2", "C:\\path\\\xc3\xa9\xe3\x82\xa2"},
      {"a\\x0Ab", "a\\x0Ab"},
  };
  // Each row is written both as a plain string usage and as an attribute usage carrying a channel,
  // and both must show the same form.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shown);
    for (const bool channel : {false, true}) {
      StatusGuard g;
      qverr_setCode(&g.s, -1);
      qverr_JsonCursor c = qverr_openOrderedData(g.s);
      if (channel) {
        c.addAttributeUsage(1250001, std::string_view(row.given));
      } else {
        c.addStringUsage("kUsageTypeInvalidValue", row.given);
      }
      ASSERT_TRUE(c);
      const std::string json(g.s.json);
      // rfind takes the last value member, which is the one just written; +9 skips the nine
      // characters of "value":" so the slice starts at the value's first byte, and it is then cut
      // at the value_type that follows.
      const std::string value = json.substr(json.rfind("\"value\":\"") + 9);
      EXPECT_EQ(value.substr(0, value.find("\",\"value_type\"")), [&] {
        // The JSON text of the shown form: its backslashes written as \\.
        std::string escaped;
        for (const char ch : row.shown) escaped += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
        return escaped;
      }());
    }
  }
}

// With an empty channel the attribute usage is written without a channel entry, so
// kUsageTypeChannelName never appears in the thrown text.
TEST(Raise, EmptyChannelWritesNoChannelUsage) {
  try {
    qverr_raise(kAttributeNotFound, "errorAttributeNotFound", "f", 1,
                [](qverr_JsonCursor& c) { c.addAttributeUsage(1250012, ""); });
  } catch (const qverr::Exception& e) {
    EXPECT_EQ(std::string(e.what()).find("kUsageTypeChannelName"), std::string::npos);
  }
}

// The table spells out the precedence: zero never stores, any code stores over zero, a negative
// code stores over a positive one, and nothing replaces a negative code. The sequence below shows
// that a refused code leaves both code and JSON untouched.
TEST(Precedence, FirstErrorWinsErrorReplacesWarningZeroNeverClears) {
  struct Case {
    int32_t current, code;
    bool stored;
  } cases[] = {{0, 0, false}, {0, 5, true},  {0, -5, true},  {5, 0, false}, {5, 6, false},
               {5, -5, true}, {-5, 0, false}, {-5, -6, false}, {-5, 6, false}};
  for (const Case& c : cases) EXPECT_EQ(qverr_codeWouldStore(c.current, c.code), c.stored) << c.current << " " << c.code;

  StatusGuard g;
  ASSERT_TRUE(qverr_setCodeWithLocation(&g.s, 0x3FFA9000, {"warn/file", 1, nullptr}));
  EXPECT_NE(std::string(g.s.json).find("warn/file"), std::string::npos);
  ASSERT_FALSE(qverr_setCode(&g.s, 0x3FFA9001));
  EXPECT_NE(std::string(g.s.json).find("warn/file"), std::string::npos);  // first warning keeps its text
  ASSERT_TRUE(qverr_setCodeWithLocation(&g.s, -1, {"err/file", 2, "qv7391API"}));
  // The warning's location is gone: an error that replaces a warning rewrites the whole text, not
  // just the code.
  EXPECT_STREQ(g.s.json, R"({"file":"err/file","line":2,"component":"qv7391API"})");
  EXPECT_FALSE(qverr_setCodeWithLocation(&g.s, -2, {"second", 3, nullptr}));
  EXPECT_EQ(g.s.code, -1);
  EXPECT_EQ(std::string(g.s.json).find("second"), std::string::npos);
  EXPECT_FALSE(qverr_setCode(&g.s, 0));
  EXPECT_EQ(g.s.code, -1);
  expectInvariant(g.s);
}

// Default reallocation rounds each request up to 512 or a doubling of it, so 513 gives 1024 and
// 1025 gives 2048. It refuses 0x80000000 and leaves capacity at 0. A new buffer starts as {}.
TEST(Reallocate, DefaultSizesAndRefusal) {
  struct Case {
    uint32_t size;
    bool ok;
    uint32_t capacity;
  } cases[] = {{1, true, 512}, {512, true, 512}, {513, true, 1024}, {1024, true, 1024},
               {1025, true, 2048}, {0x80000000u, false, 0}};
  for (const Case& c : cases) {
    StatusGuard g;
    EXPECT_EQ(qverr_defaultReallocate(&g.s, c.size), c.ok) << c.size;
    EXPECT_EQ(g.s.capacity, c.capacity) << c.size;
    if (c.ok) {
      EXPECT_STREQ(g.s.json, "{}");
      expectInvariant(g.s);
    }
  }
  StatusGuard g;
  ASSERT_TRUE(qverr_defaultReallocate(&g.s, 1000));
  EXPECT_TRUE(qverr_defaultReallocate(&g.s, 10));  // never shrinks
  EXPECT_EQ(g.s.capacity, 1024u);
  // Size zero frees the buffer and clears both the pointer and the capacity.
  EXPECT_TRUE(qverr_defaultReallocate(&g.s, 0));
  EXPECT_EQ(g.s.json, nullptr);
  EXPECT_EQ(g.s.capacity, 0u);
}

// Opening the ordered data fits in the first 512 bytes; two 300-character values then need more,
// and one doubling to 1024 is enough. The translator member written at open survives the growth.
TEST(Grow, DoublesOnDemandAndKeepsTheInvariant) {
  StatusGuard g;
  qverr_setCode(&g.s, -1);
  qverr_JsonCursor c = qverr_openOrderedData(g.s);
  ASSERT_TRUE(c);
  EXPECT_EQ(g.s.capacity, 512u);
  const std::string long300(300, 'x');
  c.addStringUsage("kUsageTypeValue", long300).addStringUsage("kUsageTypeValue", long300);
  ASSERT_TRUE(c);
  EXPECT_EQ(g.s.capacity, 1024u);
  expectInvariant(g.s);
  EXPECT_EQ(qverr_jsonGetString(qverr_jsonFindMember(g.s.json, "translator")), "mxlator_qv7391API");
}

// Capacities below two cannot hold both the text and the marker byte, so qverr_growJson returns
// null even though the callback works.
TEST(Grow, SmallOrUnknownBuffersCannotGrow) {
  for (uint32_t capacity : {0u, 1u}) {
    char buffer[2] = {};
    qverr::Status s{0, capacity, &qverr_defaultReallocate, capacity ? buffer : nullptr};
    EXPECT_EQ(qverr_growJson(buffer, &s), nullptr);
  }
}

// A callback that refuses to grow past the first buffer.
bool fixedReallocate(qverr::Status* s, uint32_t size) {
  // Size zero frees and clears the status, the same as qverr_defaultReallocate does for zero.
  if (size == 0) {
    std::free(s->json);
    s->json = nullptr;
    s->capacity = 0;
    return true;
  }
  // An existing buffer is never enlarged: requests up to its capacity report success and larger
  // ones fail.
  if (s->json != nullptr) return size <= s->capacity;
  // The first request of any size gets 64 bytes, reset to {}.
  s->json = static_cast<char*>(std::malloc(64));
  s->capacity = 64;
  qverr_jsonResetBuffer(s->json, 64, "{}");
  return true;
}

// A 100-byte value cannot fit in 64 bytes, so the cursor fails. The code stays, the buffer stays
// at 64 bytes with its marker, and none of the value is written. The text still starts with the
// earlier location text minus its closing brace, before which later members are inserted.
TEST(Grow, RefusedGrowthLeavesTheTextUnchangedAndWellFormed) {
  qverr::Status s{0, 0, &fixedReallocate, nullptr};
  ASSERT_TRUE(qverr_setCodeWithLocation(&s, -1, {"f", 1, nullptr}));
  const std::string before = s.json;
  qverr_JsonCursor c = qverr_openOrderedData(s);
  c.addStringUsage("kUsageTypeValue", std::string(100, 'y'));
  EXPECT_FALSE(c);
  c.addComment("more");  // writes through a failed cursor are no-ops
  EXPECT_EQ(s.code, -1);
  EXPECT_EQ(s.capacity, 64u);
  EXPECT_NE(qverr_jsonFindEnd(s.json), nullptr) << s.json;
  EXPECT_EQ(s.json[63], 'J');
  EXPECT_EQ(std::string(s.json).find("yyyy"), std::string::npos);
  EXPECT_EQ(std::string(s.json).rfind(before.substr(0, before.size() - 1), 0), 0u);
  qverr_freeStatus(&s);
}

// A callback that reports success without adding room must make the write give up and fail the
// cursor, not retry without end.
TEST(Grow, LyingCallbackDoesNotLoop) {
  // Claims success without providing the room.
  auto liar = [](qverr::Status* s, uint32_t size) { return fixedReallocate(s, size) || size > 0; };
  qverr::Status s{0, 0, +liar, nullptr};
  qverr_setCode(&s, -1);
  qverr_JsonCursor c = qverr_openOrderedData(s);
  c.addStringUsage("kUsageTypeValue", std::string(200, 'z'));
  EXPECT_FALSE(c);
  qverr_freeStatus(&s);
}

// Floats use a locale-independent form with an exponent that is a multiple of three: 1500000
// becomes 1.500000e6 and -0.5 becomes -500.0e-3. A whole mantissa prints with one decimal, any
// other with six. NaN and the infinities are written as words.
TEST(Json, NumberFormatsDoNotDependOnTheLocale) {
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // may be missing; the formats must not care either way
  struct Case {
    double value;
    const char* text;
  } cases[] = {{1500000, "1.500000e6"}, {100, "100.0"},      {1, "1.0"},          {1000, "1.0e3"},
               {0.0025, "2.500000e-3"}, {0, "0.0"},       {-0.5, "-500.0e-3"},     {NAN, "NaN"},
               {INFINITY, "Infinity"},  {-INFINITY, "-Infinity"}};
  for (const Case& c : cases) EXPECT_EQ(qverr_formatFloat(c.value), c.text) << c.value;

  StatusGuard g;
  qverr_setCode(&g.s, -1);
  // 64-bit integers are written as JSON strings, 32-bit ones as bare numbers, and an enum usage
  // names its enum id in an object-valued value_type.
  qverr_openOrderedData(g.s)
      .addUInt32Usage("u", 4294967295u)
      .addInt32Usage("i", -7)
      .addInt64Usage("l", -1)
      .addUInt64Usage("q", 18446744073709551615ull)
      .addFloatUsage("f", NAN)
      .addBoolUsage("b", true)
      .addEnumUsage("e", 1250012, 3);
  const std::string text = g.s.json;
  EXPECT_NE(text.find(R"("value":4294967295,"value_type":"uint32_t")"), std::string::npos);
  EXPECT_NE(text.find(R"("value":-7,"value_type":"int32_t")"), std::string::npos);
  EXPECT_NE(text.find(R"("value":"-1","value_type":"int64_t")"), std::string::npos);
  EXPECT_NE(text.find(R"("value":"18446744073709551615","value_type":"uint64_t")"), std::string::npos);
  EXPECT_NE(text.find(R"("value":"NaN","value_type":"float")"), std::string::npos);
  EXPECT_NE(text.find(R"("value":true,"value_type":"bool")"), std::string::npos);
  EXPECT_NE(text.find(R"("value":3,"value_type":{"type":"enum","id":1250012,"value_type":"int32_t"}})"),
            std::string::npos);
  expectInvariant(g.s);
  // Restores the C locale so later tests run under it.
  std::setlocale(LC_ALL, "C");
}

// Double lists use the same float format, string lists escape quotes, and bare elaborations,
// comments and empty markers are appended to the ordered data array in call order.
TEST(Json, ListsAndBareElements) {
  StatusGuard g;
  qverr_setCode(&g.s, -1);
  const double doubles[] = {1e6, 0.5};
  const std::string texts[] = {"a\"b", "c"};
  qverr_openOrderedData(g.s)
      .addDoubleListUsage(qverr_makeValidDoubleValuesUsage("kUsageTypeValidValues", doubles))
      .addStringListUsage(qverr_makeValidStringValuesUsage(texts))
      .addElaborationText("invalid impedance")
      .addElaborationNumber(50)
      .addComment("c")
      .addEmpty();
  const std::string text = g.s.json;
  EXPECT_NE(text.find(R"({"type":"usage","usage":"kUsageTypeValidValues","value":["1.0e6","500.0e-3"],"value_type":"float"})"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("value":["a\"b","c"],"value_type":"string"})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"(,"invalid impedance",50,{"type":"comment","comment":"c"},{"type":"empty"}]}})"),
            std::string::npos)
      << text;
}

TEST(Json, EnumListsAndTheirParts) {
  StatusGuard g;
  qverr_setCode(&g.s, -1);
  const int32_t triggerTypes[] = {6, 1, 1002, 1001, 1004, 1003};
  qverr_openOrderedData(g.s)
      .addEnumListUsage(qverr_makeValidEnumValuesUsage("kUsageTypeValidValues", 1250012, triggerTypes))
      .addEnumListUsage(qverr_makeValidEnumValuesUsage("kUsageTypeValidValues", 7, {}))
      .addComment("c");
  const std::string text = g.s.json;
  EXPECT_NE(text.find(R"({"type":"usage","usage":"kUsageTypeValidValues","value":[6,1,1002,1001,1004,1003],)"
                      R"("value_type":{"type":"enum","id":1250012,"value_type":"int32_t"}},)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("value":[],"value_type":{"type":"enum","id":7,"value_type":"int32_t"}},{"type":"comment")"),
            std::string::npos)
      << text;
  expectInvariant(g.s);

  // The parts alone, and a string list whose texts need escaping.
  StatusGuard parts;
  qverr_setCode(&parts.s, -1);
  // -2147483647 - 1 forms INT32_MIN without writing an integer literal that is out of range for
  // int.
  const int32_t numbers[] = {-2147483647 - 1, 0, 5};
  const std::string texts[] = {"q\"", "b\\", std::string("\x1f\b\t\n\f\r", 6)};
  qverr_JsonCursor object = qverr_openOrderedData(parts.s).beginObject(nullptr);
  object.addInt32ListValue(numbers).addEnumValueType(1150077).addStringListValue(texts);
  EXPECT_NE(std::string(parts.s.json)
                .find(R"({"value":[-2147483648,0,5],"value_type":{"type":"enum","id":1150077,"value_type":"int32_t"},)"
                      R"("value":["q\"","b\\","\u001f\b\t\n\f\r"]})"),
            std::string::npos)
      << parts.s.json;
}

// After the failure, neither the enum list usage nor the list and enum-type part writers may add
// anything, so no 1001 appears and the JSON stays parseable.
TEST(Grow, EnumListWritersThroughAFailedCursorWriteNothing) {
  qverr::Status s{0, 0, &fixedReallocate, nullptr};
  ASSERT_TRUE(qverr_setCodeWithLocation(&s, -1, {"f", 1, nullptr}));
  std::vector<int32_t> many(40, 1001);
  qverr_JsonCursor c = qverr_openOrderedData(s);
  c.addEnumListUsage(qverr_makeValidEnumValuesUsage("kUsageTypeValidValues", 1250012, many));
  EXPECT_FALSE(c);
  c.addInt32ListValue(many).addEnumValueType(1);
  EXPECT_FALSE(c);
  EXPECT_NE(qverr_jsonFindEnd(s.json), nullptr) << s.json;
  EXPECT_EQ(std::string(s.json).find("1001"), std::string::npos);
  qverr_freeStatus(&s);
}

TEST(Json, ChannelListUsageIsOneUInt32ArrayEntry) {
  StatusGuard g;
  qverr_setCode(&g.s, -1);
  // channelMaskToList(0b11) gives channels 0 and 1, which must be written as a single uint32_t
  // array usage.
  const std::vector<uint32_t> channels = qvsdo::channelMaskToList(0b11);
  qverr_JsonCursor c = qverr_openOrderedData(g.s);
  c.addUInt32ListUsage(qvsdo::ChannelListUsage("kUsageTypeChannelName", channels))
      .addUInt32ListUsage("kUsageTypeValue", std::vector<uint32_t>{4294967295u})
      .addUInt32ListUsage("kUsageTypeValue", {});
  ASSERT_TRUE(c);
  EXPECT_NE(std::string(g.s.json).find(
                R"("ordered_data":[{"type":"usage","usage":"kUsageTypeChannelName","value":[0,1],"value_type":"uint32_t"},)"
                R"({"type":"usage","usage":"kUsageTypeValue","value":[4294967295],"value_type":"uint32_t"},)"
                R"({"type":"usage","usage":"kUsageTypeValue","value":[],"value_type":"uint32_t"}])"),
            std::string::npos)
      << g.s.json;
  // beginObject(nullptr) starts an unnamed object in the existing ordered data array, and
  // qverr_jsonWriteUInt32Array writes only a value member into it.
  qverr_JsonCursor object = qverr_openOrderedData(g.s).beginObject(nullptr);
  qverr_jsonWriteUInt32Array(object, std::vector<uint32_t>{7, 31});
  EXPECT_NE(std::string(g.s.json).find(R"({"value":[7,31]})"), std::string::npos) << g.s.json;
}

TEST(Grow, ChannelListUsageThroughAFullBufferLeavesTheCursorNull) {
  StatusGuard g;
  qverr_setCode(&g.s, -1);
  qverr_JsonCursor c = qverr_openOrderedData(g.s);
  ASSERT_TRUE(c);
  // From here on the buffer keeps its size.
  g.s.reallocate = [](qverr::Status* st, uint32_t size) { return size != 0 && size <= st->capacity; };
  // All 32 channels repeated 200 times need far more room than the fixed buffer has, so the usage
  // fails partway through.
  const std::vector<uint32_t> channels = qvsdo::channelMaskToList(0xFFFFFFFFu);
  std::vector<uint32_t> many;
  for (int i = 0; i < 200; ++i) many.insert(many.end(), channels.begin(), channels.end());
  c.addUInt32ListUsage(qvsdo::ChannelListUsage("kUsageTypeChannelName", many));
  EXPECT_FALSE(c);
  c.addUInt32ListUsage("kUsageTypeValue", channels);
  qverr_jsonWriteUInt32Array(c, channels);
  EXPECT_FALSE(c);
  // Whatever part of the entry fitted, the text stays well-formed.
  EXPECT_NE(qverr_jsonFindEnd(g.s.json), nullptr) << g.s.json;
  g.s.reallocate = &qverr_defaultReallocate;
}

// A second open appends to the same ordered_data array instead of making another one; is_debug and
// version are written before ordered_data.
TEST(Json, OrderedDataOpensOnceAndRespectsAnotherTranslator) {
  StatusGuard g;
  qverr_setCode(&g.s, -1);
  qverr_openOrderedData(g.s).addComment("one");
  qverr_openOrderedData(g.s).addComment("two");
  const std::string text = g.s.json;
  EXPECT_EQ(text, R"({"translator":"mxlator_qv7391API","translator_info":{"is_debug":"0","version":1,)"
                  R"("ordered_data":[{"type":"comment","comment":"one"},{"type":"comment","comment":"two"}]}})");

  // An envelope of our own that lacks the ordered data gets it at the start.
  StatusGuard partial;
  qverr_setCode(&partial.s, -1);
  qverr_setJson(&partial.s, R"({"translator":"mxlator_qv7391API","translator_info":{"x":1}})");
  qverr_openOrderedData(partial.s).addComment("c");
  EXPECT_STREQ(partial.s.json, R"({"translator":"mxlator_qv7391API","translator_info":{"is_debug":"0",)"
                               R"("version":1,"ordered_data":[{"type":"comment","comment":"c"}],"x":1}})");

  StatusGuard blank;
  qverr_setCode(&blank.s, -1);
  // A translator_info holding only whitespace must still give well-formed JSON after the
  // insertion.
  qverr_setJson(&blank.s, R"({"translator":"mxlator_qv7391API","translator_info":{ }})");
  qverr_openOrderedData(blank.s).addComment("c");
  EXPECT_NE(qverr_jsonFindEnd(blank.s.json), nullptr) << blank.s.json;

  // A description owned by another translator, or a JSON array, is refused and left as it was.
  StatusGuard other;
  qverr_setJson(&other.s, R"({"translator":"someone_else"})");
  EXPECT_FALSE(qverr_openOrderedData(other.s));
  EXPECT_STREQ(other.s.json, R"({"translator":"someone_else"})");

  StatusGuard array;  // not a description at all
  qverr_setJson(&array.s, "[1]");
  EXPECT_FALSE(qverr_openOrderedData(array.s));
  EXPECT_STREQ(array.s.json, "[1]");
}

// An envelope whose parts are not the containers we write into is refused whole and left byte for
// byte as it was, whichever part is odd.
TEST(Json, OddEnvelopeIsRefusedAndLeftUnchanged) {
  const char* const envelopes[] = {
      R"({"translator":"mxlator_qv7391API","translator_info":5})",
      R"({"translator":"mxlator_qv7391API","translator_info":[1,2]})",
      R"({"translator":"mxlator_qv7391API","translator_info":"text"})",
      R"({"translator":"mxlator_qv7391API","translator_info": null})",
      R"({"translator":"mxlator_qv7391API","translator_info":{"ordered_data":5}})",
      R"({"translator":"mxlator_qv7391API","translator_info":{"ordered_data":{"a":1}}})",
  };
  for (const char* envelope : envelopes) {
    SCOPED_TRACE(envelope);
    StatusGuard g;
    qverr_setCode(&g.s, -1);
    qverr_setJson(&g.s, envelope);
    qverr_JsonCursor c = qverr_openOrderedData(g.s);
    EXPECT_FALSE(c);
    // Writes through the failed cursor, and a second open through the static member, must both
    // leave the text and the code unchanged.
    c.addComment("c").addUInt32Usage("u", 1);
    qverr_JsonCursor::openOrderedData(g.s).addComment("c");
    EXPECT_STREQ(g.s.json, envelope);
    EXPECT_EQ(g.s.code, -1);
  }
}

// Insert helpers take a position and return where the next insert goes. At the end they append
// after a comma; at the opening brace they go first. An inserted object returns its own closing
// brace, so the next member lands inside it.
TEST(Json, InsertionCommasAndRoom) {
  char buffer[64];
  ASSERT_NE(qverr_jsonResetBuffer(buffer, sizeof buffer, "{}"), nullptr);
  char* p = qverr_jsonFindEnd(buffer);
  p = qverr_jsonInsertInt(p, "a", 1);
  p = qverr_jsonInsertInt(p, "b", 2);
  EXPECT_STREQ(buffer, R"({"a":1,"b":2})");
  p = qverr_jsonInsertInt(buffer, "z", 0);  // at the opening brace: comes first
  EXPECT_STREQ(buffer, R"({"z":0,"a":1,"b":2})");
  p = qverr_jsonInsertInt(p, "y", 9);  // the next write follows it
  EXPECT_STREQ(buffer, R"({"z":0,"y":9,"a":1,"b":2})");
  p = qverr_jsonInsertObject(buffer, "o");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(*p, '}');
  qverr_jsonInsertInt(p, "i", 1);
  EXPECT_STREQ(buffer, R"({"o":{"i":1},"z":0,"y":9,"a":1,"b":2})");

  // n characters in a buffer of n + 2 leave no room.
  char tight[4];
  ASSERT_NE(qverr_jsonResetBuffer(tight, sizeof tight, "{}"), nullptr);
  EXPECT_EQ(qverr_jsonInsertInt(tight + 1, nullptr, 1), nullptr);
  EXPECT_STREQ(tight, "{}");
  // Three bytes cannot hold {} with its NUL and the marker byte, so even the reset is refused.
  EXPECT_EQ(qverr_jsonResetBuffer(tight, 3, "{}"), nullptr);
}

TEST(Json, Escaping) {
  char buffer[128];
  qverr_jsonResetBuffer(buffer, sizeof buffer, "{}");
  const std::string value = std::string("q\"b\\t\t\x01") + "\x7f/\xc3\xa9";
  ASSERT_NE(qverr_jsonInsertString(qverr_jsonFindEnd(buffer), "n\"", value), nullptr);
  EXPECT_STREQ(buffer, "{\"n\\\"\":\"q\\\"b\\\\t\\t\\u0001\\u007f/\xc3\xa9\"}");
  EXPECT_EQ(qverr_jsonEscapedLength(value), 24u);
}

// FindMember matches decoded keys at the top level only, skipping the nested translator member.
// GetInt truncates toward zero, gives 0 for a string, applies exponents, and wraps out-of-range
// integers to 32 bits, so -2147483649 becomes 2147483647.
TEST(Reader, FindMemberGetStringGetInt) {
  const char* text = R"( { "x" : {"translator":1}, "tr\u0061nslator" : "name", "n": -12.9, "m":12.9, "s":"12",)"
                     R"( "big": 4294967297, "neg": -2147483649, "e": 1.5e3 } )";
  EXPECT_EQ(qverr_jsonGetString(qverr_jsonFindMember(text, "translator")), "name");
  EXPECT_EQ(qverr_jsonGetInt(qverr_jsonFindMember(text, "n")), -12);
  EXPECT_EQ(qverr_jsonGetInt(qverr_jsonFindMember(text, "m")), 12);
  EXPECT_EQ(qverr_jsonGetInt(qverr_jsonFindMember(text, "s")), 0);
  EXPECT_EQ(qverr_jsonGetInt(qverr_jsonFindMember(text, "big")), 1);  // wraps to 32 bits
  EXPECT_EQ(qverr_jsonGetInt(qverr_jsonFindMember(text, "neg")), 2147483647);
  EXPECT_EQ(qverr_jsonGetInt(qverr_jsonFindMember(text, "e")), 1500);
  EXPECT_EQ(qverr_jsonGetInt("010"), 10);  // base 10, never octal
  EXPECT_EQ(qverr_jsonFindMember(text, "absent"), nullptr);
  EXPECT_EQ(qverr_jsonGetString(nullptr), "");
}

// Validation rejects trailing or doubled commas, missing colons or commas, misspelled literals,
// raw control characters in strings, unknown or short escapes, incomplete numbers, the empty text,
// and nesting 100000 deep. FindEnd returns the last closing character even when whitespace
// surrounds the value.
TEST(Reader, RejectsMalformedText) {
  const char* bad[] = {"{",        "{\"a\":1,}",  "[1,]",       "{\"a\" 1}", "{\"a\":1 \"b\":2}",
                       "{\"a\":tru}", "[\"\x01\"]", "[\"\\x\"]",   "[1.]",      "[1e]",
                       "[-]",      "{\"a\":[}",   "[\"\\u12\"]", ""};
  for (const char* text : bad) EXPECT_EQ(qverr_jsonFindEnd(text), nullptr) << text;
  const std::string deep(100000, '[');
  EXPECT_EQ(qverr_jsonFindEnd(deep.c_str()), nullptr);
  const char* good = " [1, -0.5e+3, true, false, null, \"\\u00e9\\/\", {}, []] ";
  EXPECT_EQ(*qverr_jsonFindEnd(good), ']');
  EXPECT_EQ(qverr_jsonFindMember("{\"a\":1,,\"b\":2}", "b"), nullptr);
}

// The decoder stops at the first bad escape and returns what came before it. A surrogate pair
// becomes one four-byte UTF-8 character, but a lone or misordered surrogate ends the text.
TEST(Reader, StringDecoder) {
  struct Case {
    const char* raw;
    std::string decoded;
  } cases[] = {{R"(\ud83d\ude00)", "\xF0\x9F\x98\x80"},
               {R"(a\u00E9\n\"\/)", "a\xC3\xA9\n\"/"},
               {R"(x\ud83dy)", "x"},           // high surrogate without its pair ends the text
               {R"(x\ude00\ud83d)", "x"},      // low surrogate first ends the text
               {R"(x\ud83d\u0041)", "x"},      // a pair needs a low surrogate
               {R"(ab\q)", "ab"},
               {R"(ab\u12)", "ab"},
               {"ab\\", "ab"}};
  for (const Case& c : cases) {
    qverr_JsonStringDecoder decoder(c.raw, std::strlen(c.raw));
    EXPECT_EQ(decoder.decodeAll(), c.decoded) << c.raw;
  }
}

// The record is 208 bytes. The first setCode keeps a component of nine characters and shortens the
// 150-character path to 100 by keeping 49 characters from each end around "..". A second setCode
// is refused and keeps the first line. A record whose size is 8 takes only the code, and merging
// from it copies no component, while a full merge copies extension pointers and location.
TEST(ApalStatus, LayoutTruncationAndShortRecords) {
  EXPECT_EQ(sizeof(nQVAPALS100::tStatus), 208u);
  nQVAPALS100::tStatus s;
  std::string path;
  for (int i = 0; i < 150; ++i) path.push_back(static_cast<char>('a' + i % 26));
  ASSERT_TRUE(s.setCode(-52003, "qv7391API_long", path.c_str(), 12));
  EXPECT_STREQ(s.component, "qv7391API");
  EXPECT_EQ(std::string(s.file), path.substr(0, 49) + ".." + path.substr(101));
  EXPECT_EQ(std::strlen(s.file), 100u);
  EXPECT_FALSE(s.setCode(-1, "x", "y", 1));
  EXPECT_EQ(s.line, 12);

  nQVAPALS100::tStatus shortRecord;
  shortRecord.size = 8;
  shortRecord.setCode(-52005, "comp", "file", 3);
  EXPECT_EQ(shortRecord.code, -52005);
  EXPECT_STREQ(shortRecord.file, "");

  nQVAPALS100::tStatus merged;
  int marker = 0;
  nQVAPALS100::tStatus other;
  other.setCode(-52006, "c", "f", 9);
  other.extension[0] = &marker;
  EXPECT_TRUE(merged.merge(other));
  EXPECT_EQ(merged.extension[0], &marker);
  EXPECT_STREQ(merged.file, "f");
  nQVAPALS100::tStatus fromShort;
  EXPECT_TRUE(fromShort.merge(shortRecord));
  EXPECT_EQ(fromShort.code, -52005);
  EXPECT_STREQ(fromShort.component, "");
}

// exportTo writes the code and the location JSON into a qverr::Status; a short record, or one with
// no location, gives the code with no JSON buffer.
TEST(ApalStatus, ExportTo) {
  nQVAPALS100::tStatus record;
  record.setCode(-52007, "qv7391API", "qvisl/RegisterBus", 300);
  StatusGuard g;
  EXPECT_TRUE(record.exportTo(&g.s));
  EXPECT_EQ(g.s.code, -52007);
  EXPECT_STREQ(g.s.json, R"({"file":"qvisl/RegisterBus","line":300,"component":"qv7391API"})");

  nQVAPALS100::tStatus shortRecord;
  shortRecord.size = 8;
  shortRecord.code = -52005;
  StatusGuard g2;
  EXPECT_TRUE(shortRecord.exportTo(&g2.s));
  EXPECT_EQ(g2.s.code, -52005);
  EXPECT_EQ(g2.s.json, nullptr);

  nQVAPALS100::tStatus empty;
  empty.code = -1;
  StatusGuard g3;
  EXPECT_TRUE(empty.exportTo(&g3.s));
  EXPECT_EQ(g3.s.json, nullptr);

  // A 100-character path of backslashes still fits the 258 bytes with its escapes.
  nQVAPALS100::tStatus slashes;
  slashes.setCode(-1, "qv7391API", std::string(100, '\\').c_str(), 1);
  StatusGuard g4;
  EXPECT_TRUE(slashes.exportTo(&g4.s));
  EXPECT_NE(qverr_jsonFindMember(g4.s.json, "component"), nullptr);
}

// With the default callback, a copy takes over the source's buffer: the copy shows the text, and
// the source keeps its code but has an empty what() and zero capacity.
TEST(Exception, MoveOnCopyWithTheDefaultCallback) {
  qverr::Exception original;
  qverr_prepare(original, -5, "c", "f", 1);
  const std::string text = original.what();
  qverr::Exception copy(original);
  EXPECT_STREQ(copy.what(), text.c_str());
  EXPECT_STREQ(original.what(), "");
  EXPECT_EQ(original.code(), -5);  // the source keeps its code
  EXPECT_EQ(original.status().capacity, 0u);
}

// With another callback, throwing from a status copies the text and leaves the source's buffer in
// place. With the default callback, the buffer moves into the exception, and the status keeps only
// its code.
TEST(Exception, IndependentCopiesWithAnotherCallback) {
  qverr::Status source{0, 0, &fixedReallocate, nullptr};
  qverr_setCodeWithLocation(&source, -7, {"f", 2, nullptr});
  try {
    qverr_throwIfStatusError(source);
    FAIL();
  } catch (const qverr::Exception& e) {
    EXPECT_EQ(e.code(), -7);
    EXPECT_STREQ(e.what(), source.json);
  }
  EXPECT_STREQ(source.json, R"({"file":"f","line":2})");
  qverr_freeStatus(&source);

  qverr::Status shared;
  qverr_setCodeWithLocation(&shared, -8, {"g", 3, nullptr});
  try {
    qverr_throwIfStatusError(shared);
  } catch (const qverr::ExceptionBase& e) {
    EXPECT_STREQ(e.json(), R"({"file":"g","line":3})");
  }
  EXPECT_EQ(shared.json, nullptr);
  EXPECT_EQ(shared.code, -8);
}

TEST(Exception, ThrowHelpers) {
  // Only negative codes throw, with an empty description; 0 and a positive warning pass.
  EXPECT_NO_THROW(qverr_throwIfError(0));
  EXPECT_NO_THROW(qverr_throwIfError(0x3FFA9000));
  try {
    qverr_throwIfError(-3);
    FAIL();
  } catch (const qverr::Exception& e) {
    EXPECT_EQ(e.code(), -3);
    EXPECT_STREQ(e.what(), "");
  }
  nQVAPALS100::tStatus record;
  record.setCode(-52006, "qv7391API", "x/y", 4);
  try {
    qverr_throwIfApalError(record);
    FAIL();
  } catch (const qverr::Exception& e) {
    EXPECT_STREQ(e.what(), R"({"file":"x/y","line":4,"component":"qv7391API"})");
  }

  // While another exception unwinds, a scope guard drops the platform error.
  struct Guard {
    nQVAPALS100::tStatus& r;
    // Runs while the runtime_error unwinds, so the record's error must be dropped; a throw from
    // this destructor would end the program.
    ~Guard() { qverr_throwIfApalErrorUnlessUnwinding(r); }
  };
  try {
    Guard guard{record};
    throw std::runtime_error("first");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "first");
  }
}

}  // namespace

// The configuration document as written: a golden document written by hand from the format's layout
// rules, the forms of numbers and strings, and the time stamp.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "FakeWallClock.h"
#include "RaisedError.h"
#include "impexp/importexport/ConfigurationBufferRenderer.h"
#include "impexp/importexport/JSONAttributeContainer.h"
#include "impexp/importexport/JSONAttributeFacadeFactory.h"
#include "impexp/importexport/UTCTimeGetter.h"

namespace {

using impexp::AttributeKey;
using qvtest::raised;

// Nanoseconds since the epoch, given to the fake clock. The renderer's time stamp keeps only whole
// microseconds, so the trailing 789 nanoseconds never reach the document.
constexpr uint64_t kGoldenTimeNs = 1714979289123456789ull;  // 2024-05-06T07:08:09.123456789Z

// The file is read in binary mode so its line endings reach the comparison unchanged. A missing
// file yields an empty string, which GoldenDocument rejects before comparing.
std::string golden() {
  std::ifstream in(QV_GOLDEN_DIR "/document.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Members are built in declaration order. description_ and time_ therefore exist before renderer_
// takes them, and attributes_ exists before container_ wraps it. Reordering the fields would hand
// unbuilt objects to those constructors.
class DocumentRenderer : public ::testing::Test {
 protected:
  template <class T>
  void add(int32_t id, const char* channel, int32_t type, const char* name, const T& value) {
    container_.add(AttributeKey{id, channel}, type, name);
    container_.setValue(AttributeKey{id, channel}, value);
  }
  std::string render() { return renderer_.render(container_); }
  // The "value" text of the only attribute.
  std::string renderedValue() {
    const std::string text = render();
    const size_t at = text.find("\"value\": ");
    if (at == std::string::npos) return "<none>";
    // 9 is the length of the searched text: a quote, the five letters, a quote, a colon and a
    // space.
    const size_t start = at + 9;
    // If no newline follows the value, find returns npos and substr takes the rest of the text.
    return text.substr(start, text.find('\n', start) - start);
  }

  // The empty channel list is what appears as "channels": "" in the rendered header.
  impexp::SessionDescription description_{"", "Simulate=1,RangeCheck=1,Cache=1,DriverSetup=", 7391};
  qvtest::FakeWallClock clock_{kGoldenTimeNs};
  impexp::UTCTimeGetter time_;
  impexp::ConfigurationBufferRenderer renderer_{description_, time_};
  impexp::AttributeVector attributes_;
  impexp::JSONAttributeContainer container_{attributes_};
};

// Adds one attribute per type code the renderer writes. -9007199254740993 is -(2^53 + 1), a value
// a double cannot hold exactly. The Boolean 2 and the id -1 lie outside the usual ranges.
TEST_F(DocumentRenderer, GoldenDocument) {
  add(1250001, "", impexp::kTypeViInt32, "TARVIX_ATTR_INT32", ViInt32{-5});
  add(1250002, "0", impexp::kTypeViInt64, "TARVIX_ATTR_INT64", ViInt64{-9007199254740993});
  add(1250003, "1", impexp::kTypeViReal64, "TARVIX_ATTR_REAL64", ViReal64{0.0025});
  add(1250004, "", impexp::kTypeViString, "TARVIX_ATTR_STRING", std::string("a\"b\\c\nd/e"));
  add(1250005, "", impexp::kTypeViAddr, "TARVIX_ATTR_ADDR", ViAddr{&attributes_});
  add(1250006, "", impexp::kTypeViSession, "TARVIX_ATTR_SESSION", ViSession{4294967295u});
  add(-1, "1", impexp::kTypeViBoolean, "TARVIX_ATTR_BOOLEAN", ViBoolean{2});
  const std::string text = render();
  const std::string expected = golden();
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(text, expected);
  // The document ends at the closing brace, with no trailing newline.
  EXPECT_EQ(text.back(), '}');
}

TEST_F(DocumentRenderer, EmptyContainerGivesAnEmptyAttributeArray) {
  const std::string text = render();
  // An empty attribute list renders as [] on its own line, directly before the final brace.
  EXPECT_NE(text.find("\n   \"attributes\": []\n}"), std::string::npos) << text;
  EXPECT_NE(text.find("\"channels\": \"\","), std::string::npos);
  // rfind(prefix, 0) == 0 tests that the text starts with prefix. The header fields use
  // three-space indentation.
  EXPECT_EQ(text.rfind("{\n   \"formatVersion\": 1,\n   \"oldestCompatibleFormatVersion\": 1,\n", 0), 0u);
}

// The cases mark where the number form switches. 1e20 is written in full but 1e21 in exponent
// form; 1e-6 is written in full but 1e-7 in exponent form. Whole values get ".0", negative zero
// keeps its sign, and exponents have no plus sign or leading zeros.
TEST_F(DocumentRenderer, DoubleForms) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{1e20, "100000000000000000000.0"},
               {1e21, "1e21"},
               {1e-7, "1e-7"},
               {0.000001, "0.000001"},
               {1.5e300, "1.5e300"},
               {0.0, "0.0"},
               {-0.0, "-0.0"},
               {5.0, "5.0"},
               {-2.5, "-2.5"}};
  for (const auto& c : cases) {
    // Clearing the vector empties container_, which works on attributes_, so each case renders a
    // single attribute.
    attributes_.clear();
    add(1, "", impexp::kTypeViReal64, "R", c.value);
    EXPECT_EQ(renderedValue(), c.text) << c.value;
  }
}

TEST_F(DocumentRenderer, StringForms) {
  const struct {
    std::string value;
    const char* text;
  } cases[] = {{"q\"b\\n\nx\x01", R"("q\"b\\n\nx\u0001")"},
               {"\b\t\f\r\x1f", R"("\b\t\f\r\u001F")"},
               {"\x7f/\xc3\xa9\xff", "\"\x7f/\xc3\xa9\xff\""},
               {std::string("up to\0after", 11), R"("up to")"}};
  for (const auto& c : cases) {
    attributes_.clear();
    add(1, "", impexp::kTypeViString, "S", c.value);
    EXPECT_EQ(renderedValue(), c.text);
  }
}

// Type code 3 has no value form, so the entry is written with only id, name and channel. The
// search checks that channel is the last field with no trailing comma, with nine-space field
// indentation and a six-space closing brace.
TEST_F(DocumentRenderer, OtherCodesCarryNoValue) {
  // An entry a container could hold only if something put one there directly.
  attributes_.push_back(std::make_unique<impexp::JSONAttribute<ViInt32>>(AttributeKey{9, ""}, 3, "ODD"));
  EXPECT_EQ(renderedValue(), "<none>");
  EXPECT_NE(render().find("\"id\": 9,\n         \"name\": \"ODD\",\n         \"channel\": \"\"\n      }"),
            std::string::npos);
}

// NaN and both infinities have no JSON number form. render raises with the attribute id and
// channel as usage data. text stays "untouched", so no partial document is handed back.
TEST_F(DocumentRenderer, NumberWithoutAJsonFormFailsTheWholeDocument) {
  for (double value :
       {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    attributes_.clear();
    add(1250003, "1", impexp::kTypeViReal64, "R", value);
    std::string text = "untouched";
    const qvtest::RaisedError r = raised([&] { text = render(); });
    EXPECT_EQ(r.code, static_cast<int32_t>(0xBFFA0010));
    EXPECT_EQ(r.constant, "(((-2147483647L-1) + 0x3FFA0000L) + 0x10)");
    EXPECT_EQ(r.file, "impexp/importexport/ConfigurationBufferRenderer");
    EXPECT_EQ(r.orderedData,
              R"([{"type":"usage","usage":"kUsageTypeAttributeId","value":1250003,"value_type":"uint32_t"},)"
              R"({"type":"usage","usage":"kUsageTypeChannelName","value":"1","value_type":"string"}])");
    EXPECT_EQ(text, "untouched");
  }
}

// An entry without a value makes the container's getValue raise, and render lets that error out
// unchanged. It carries the same code that EntryWithoutAValueGivesNone sees.
TEST_F(DocumentRenderer, ContainerErrorsPassThrough) {
  // An entry the exporter added but never gave a value.
  container_.add(AttributeKey{1, ""}, impexp::kTypeViInt32, "I");
  EXPECT_EQ(raised([&] { render(); }).code, static_cast<int32_t>(0xBFFA9178));
}

// The fraction appears only when the microsecond part is not zero, and then it always has six
// digits, so 1 microsecond gives .000001. The cases reach past the signed 32-bit seconds range.
TEST(UTCTimeGetter, FractionOnlyWhenNotZero) {
  const struct {
    uint64_t microseconds;
    const char* text;
  } cases[] = {{0, "1970-01-01T00:00:00"},
               {951868799000000ull, "2000-02-29T23:59:59"},
               {1714979289123456ull, "2024-05-06T07:08:09.123456"},
               {1714979289000001ull, "2024-05-06T07:08:09.000001"},
               {4133937600000001ull, "2100-12-31T12:00:00.000001"}};
  for (const auto& c : cases) EXPECT_EQ(impexp::UTCTimeGetter::format(c.microseconds), c.text);

  // The clock is cut to whole microseconds, not rounded.
  qvtest::FakeWallClock clock(1714979289000000999ull);
  // 999 ns past a whole second still gives no fraction; at exactly 1000 ns one microsecond shows.
  // Each fresh getter sees the value the fake clock was last set to.
  EXPECT_EQ(impexp::UTCTimeGetter().getTime(), "2024-05-06T07:08:09");
  clock.set(1714979289000001000ull);
  EXPECT_EQ(impexp::UTCTimeGetter().getTime(), "2024-05-06T07:08:09.000001");
}

}  // namespace

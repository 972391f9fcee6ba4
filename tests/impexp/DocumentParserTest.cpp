// Reading a configuration document: the syntax and schema check, and the check against the session.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>

#include "RaisedError.h"
#include "impexp/importexport/DefaultChannelCapabilityInfo.h"
#include "impexp/importexport/ImportConfigurationValidator.h"
#include "impexp/importexport/JSONAttributeContainer.h"
#include "impexp/importexport/JSONParser.h"
#include "zqivi/Raise.h"

namespace {

using impexp::AttributeKey;
using qvtest::raised;

// Reads the reference document byte for byte, with no newline conversion.
std::string golden() {
  std::ifstream in(QV_GOLDEN_DIR "/document.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A valid document with `attributes` as its attribute array and the other members replaceable.
std::string document(const std::string& attributes = "[]", const std::string& oldest = "1",
                     const std::string& devices = R"([{"modelNumber": 7391}])",
                     const std::string& channels = "", const std::string& version = "4.5.5f0") {
  // With the defaults: oldest compatible format 1, one device of model 7391, empty session
  // channels, version "4.5.5f0" and no attributes, which passes both the schema and the Validator
  // fixture's session.
  return R"({"formatVersion": 1, "oldestCompatibleFormatVersion": )" + oldest +
         R"(, "timeStamp": "x", "session": {"channels": ")" + channels +
         R"(", "optionString": ""}, "generatedBy": {"name": "n", "version": ")" + version +
         R"("}, "devices": )" + devices + R"(, "attributes": )" + attributes + "}";
}

// A valid document whose one attribute entry has `number` as its value.
std::string numberDocument(const std::string& number) {
  // For example, numberDocument("1e309") makes 1e309 the value of the attribute with id 1.
  return document(R"([{"id": 1, "channel": "", "value": )" + number + "}]");
}

// The three usages a schema error carries, in this order: the schema rule's path, the keyword that
// failed and the path inside the document.
std::string usages(const std::string& schema, const std::string& keyword, const std::string& path) {
  auto usage = [](const char* name, const std::string& value) {
    return std::string(R"({"type":"usage","usage":")") + name + R"(","value":")" + value +
           R"(","value_type":"string"})";
  };
  return "[" + usage("impexp_kUsageTypeSchemaRuleViolation", schema) + "," +
         usage("impexp_kUsageTypeSchemaViolationType", keyword) + "," +
         usage("impexp_kUsageTypeSchemaErrorPath", path) + "]";
}

TEST(JSONParser, NullAndCorruptedTexts) {
  impexp::JSONParser parser;
  // A null text is refused before parsing, with its own error and comment.
  const qvtest::RaisedError null = raised([&] { parser.parse(nullptr); });
  EXPECT_EQ(null.code, static_cast<int32_t>(0xBFFA9053));
  EXPECT_EQ(null.constant, "qvmxl::kErrorNULLPtr");
  EXPECT_EQ(null.file, "JSONParser");
  EXPECT_EQ(null.line, 52);
  EXPECT_EQ(null.orderedData, R"([{"type":"comment","comment":"Invalid JSON File!!!"}])");

  const std::string valid = document();
  // 65 nested arrays are refused as corrupt, while 64 still parse, so the nesting limit falls
  // between the two.
  const std::string deep = std::string(65, '[') + std::string(65, ']');
  // Refused as corrupt: empty or whitespace-only text, bytes before the document, a comment after
  // it, two documents back to back, trailing commas, NaN, nesting that is too deep, and numbers
  // that overflow.
  for (const std::string& text :
       {std::string(), std::string(" \t\r\n"), "\xEF\xBB\xBF" + valid, valid + "/* c */", valid + valid,
        std::string(R"({"a": [1,],})"), valid.substr(0, valid.size() - 1) + ", \"x\": NaN}", deep,
        // Numbers whose nearest double is infinite, as the grammar's own limit refuses 1e309.
        numberDocument("1e309"), numberDocument("1.8e308"), numberDocument("-1.8e308"),
        numberDocument("10e308"), numberDocument("1.8e309"), numberDocument("1.7976931348623159e308"),
        numberDocument("-1.7976931348623159e308"), numberDocument("17976931348623159e292"),
        numberDocument("1.7976931348623158079372897140530341507993413271003782694e308")}) {
    const qvtest::RaisedError r = raised([&] { parser.parse(text.c_str()); });
    EXPECT_EQ(r.code, static_cast<int32_t>(0xBFFA87B6)) << text;
    EXPECT_EQ(r.constant, "errors::corruptedFormat");
    EXPECT_EQ(r.line, 76);
    EXPECT_EQ(r.orderedData, R"([{"type":"comment","comment":"Invalid JSON File!!!"}])");
  }
  // 64 levels are still a document; the schema then refuses the root.
  EXPECT_EQ(raised([&] { parser.parse((std::string(64, '[') + std::string(64, ']')).c_str()); }).code,
            static_cast<int32_t>(0xBFFA87B7));
}

TEST(JSONParser, AcceptedTexts) {
  impexp::JSONParser parser;
  // parse receives a C string, so the text it sees ends at the NUL and the garbage after it is
  // never read.
  const std::string withNul = document() + std::string("\0garbage", 8);
  for (const std::string& text :
       {document() + "\n", withNul,
        document(R"([{"id": 1, "channel": "", "value": null, "extra": {"deep": [1]}}])", "1", "[]")}) {
    EXPECT_NE(parser.parse(text.c_str()), nullptr) << text;
  }
  // The written document's ViAddr entry has no value, which the schema requires.
  EXPECT_EQ(raised([&] { parser.parse(golden().c_str()); }).orderedData,
            usages("#/properties/attributes/items", "required", "#/attributes/4"));
}

// Each text fails the schema at its first violation, which is reported by rule path, keyword and
// document path.
TEST(JSONParser, SchemaViolations) {
  impexp::JSONParser parser;
  const struct {
    std::string text;
    const char* schema;
    const char* keyword;
    const char* path;
  } cases[] = {
      {"[]", "#", "type", "#"},
      {R"({"formatVersion": 1, "oldestCompatibleFormatVersion": 1, "timeStamp": "", "session": {"channels": "",
          "optionString": ""}, "generatedBy": {"name": "", "version": ""}, "attributes": []})",
       "#", "required", "#"},
      {document(R"([{"id": 1, "channel": "", "value": 1}, {"id": 2, "channel": "", "value": 1},
                   {"id": "3", "channel": "", "value": 1}])"),
       "#/properties/attributes/items/properties/id", "type", "#/attributes/2/id"},
      {R"({"formatVersion": 1.0})", "#/properties/formatVersion", "type", "#/formatVersion"},
  };
  for (const auto& c : cases) {
    const qvtest::RaisedError r = raised([&] { parser.parse(c.text.c_str()); });
    EXPECT_EQ(r.code, static_cast<int32_t>(0xBFFA87B7)) << c.text;
    EXPECT_EQ(r.constant, "errors::invalidSchema");
    EXPECT_EQ(r.line, 102);
    EXPECT_EQ(r.orderedData, usages(c.schema, c.keyword, c.path)) << c.text;
    // Every parse validates against the same compiled schema: a refusal leaves nothing for the next.
    EXPECT_NE(parser.parse(document().c_str()), nullptr) << c.text;
  }
}

// The value of the one attribute entry of a parsed document whose value is `number`.
const rapidjson::Value& entryValue(const impexp::ParsedDocument& parsed) {
  return (*parsed)["attributes"][0]["value"];
}

// Hexadecimal float form, so a mismatch is printed with its exact bits.
std::string exact(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

// Every number with a fraction or an exponent is the double nearest to it, bit for bit: zeros with any
// exponent, numbers below half the least double, subnormals, the edges of the range, halfway cases
// decided only by a digit far to the right, and numbers of hundreds of digits.
TEST(JSONParser, NumbersAreTheNearestDouble) {
  impexp::JSONParser parser;
  // strtod's correctly rounded result serves as the reference; comparing bit patterns also tells
  // -0.0 from 0.0.
  const auto expectNearest = [&](const std::string& text) {
    const impexp::ParsedDocument parsed = parser.parse(numberDocument(text).c_str());
    const rapidjson::Value& value = entryValue(parsed);
    ASSERT_TRUE(value.IsDouble()) << text;
    const double nearest = std::strtod(text.c_str(), nullptr);
    EXPECT_EQ(std::bit_cast<uint64_t>(value.GetDouble()), std::bit_cast<uint64_t>(nearest))
        << text << ": " << exact(value.GetDouble()) << " instead of " << exact(nearest);
  };
  // clang-format off
  for (const char* text :
       {"0e-100", "-0e-100", "0.0e-100", "0E+100", "0e308", "0e-400", "0e-2147483649", "-0.0", "0.000e-5",
        "0.0000000000000000000000000000001e-300", "1e-100", "1e-400", "-1e-400", "1e-2147483649",
        "2.4703282292062327e-324", "2.4703282292062328e-324", "4.9e-324", "-4.9e-324", "5e-324", "1e-323",
        "2.2250738585072009e-308", "2.2250738585072011e-308", "2.2250738585072014e-308",
        "1.7976931348623157e308", "1.7976931348623158e308", "-1.7976931348623158e308",
        "1.7976931348623158079372897140530341507993413271003782693e308", "0.1e309", "0.1",
        "0.30000000000000004", "1.0000000000000002", "9007199254740993.0", "18446744073709551616",
        "-9223372036854775809", "123456789012345678901234567890e-330", "9007199254740993e-300"})
    expectNearest(text);
  // clang-format on
  // Far below the least double once the exponent is applied: the library's own tables end before it.
  expectNearest("52382668152879408273208748241104117284.06091275699861048437740093410e-388");
  // Halfway between 1 and the next double: even rounding keeps 1, any further digit goes up.
  const std::string halfway = "1.00000000000000011102230246251565404236316680908203125";
  // Halfway plus 800 zeros still keeps 1, but a final 1 rounds up; 0 followed by 300 zeros and a 1
  // is 1e-301, and e300 brings it back to 0.1; the last string equals the second of the two values
  // either side of half the least subnormal, written without an exponent.
  for (const std::string& text :
       {halfway, halfway + std::string(800, '0'), halfway + std::string(800, '0') + "1",
        std::string(300, '9'), "0." + std::string(330, '0') + "1", "0." + std::string(300, '0') + "1e300",
        "0." + std::string(323, '0') + "24703282292062328"})
    expectNearest(text);
}

// Integers are sorted as the library sorts them: 32 bits, then 64, signed when negative, a double beyond.
TEST(JSONParser, IntegersKeepTheirKind) {
  impexp::JSONParser parser;
  // Lists every kind that holds, since one number can hold several: 2147483648 is uint, int64 and
  // uint64 but not int.
  const auto kind = [](const rapidjson::Value& v) {
    return std::string(v.IsInt() ? "int " : "") + (v.IsUint() ? "uint " : "") +
           (v.IsInt64() ? "int64 " : "") + (v.IsUint64() ? "uint64 " : "") + (v.IsDouble() ? "double " : "");
  };
  for (const char* text :
       {"0", "-0", "1", "-1", "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295",
        "4294967296", "9223372036854775807", "9223372036854775808", "-9223372036854775808",
        "-9223372036854775809", "18446744073709551615", "18446744073709551616"}) {
    const impexp::ParsedDocument parsed = parser.parse(numberDocument(text).c_str());
    const rapidjson::Value& value = entryValue(parsed);
    // A plain library parse of the bare number is the reference for both the kind and the value.
    rapidjson::Document library;
    library.Parse(text);
    EXPECT_EQ(kind(value), kind(library)) << text;
    EXPECT_TRUE(value == library) << text;
    if (value.IsInt64()) {
      EXPECT_EQ(value.GetInt64(), std::strtoll(text, nullptr, 10)) << text;
    }
    if (value.IsUint64()) {
      EXPECT_EQ(value.GetUint64(), std::strtoull(text, nullptr, 10)) << text;
    }
  }
}

// "4.5.5f0" parses and packs to 0x0455C000.
TEST(ParseVersionString, Grammar) {
  uint32_t packed = 0;
  EXPECT_TRUE(impexp::parseVersionString("4.5.5f0", &packed));
  EXPECT_EQ(packed, 0x0455C000u);
  // Accepted: major up to 255, minor and fix up to 15, build up to 16383, the letters d, a, b and
  // f, and trailing text after a space.
  for (const char* good : {"0.0.0d0", "255.15.15f16383", "4.5.5f0 xyz", "1.2.3a4", "1.2.3b10"})
    EXPECT_TRUE(impexp::parseVersionString(good)) << good;
  // Refused: a missing letter or build, leading zeros, numbers out of range, the letters x and F,
  // leading space, empty text and an empty field.
  for (const char* bad : {"4.5.5", "4.5.5f", "04.5.5f0", "4.5.16f0", "256.0.0f0", "4.5.5x0", "4.5.5F0",
                          "4.5.5f00", "4.5.5f16384", " 4.5.5f0", "", "4..5f0"})
    EXPECT_FALSE(impexp::parseVersionString(bad)) << bad;
  // A null text gives false rather than throwing.
  EXPECT_FALSE(impexp::parseVersionString(nullptr));
}

// Types by id; ids from 1150090 on are not importable, those from 1150095 on the driver's own, ids
// above 1150099 unknown to the session.
class FakeTypes final : public impexp::AttributeTypeGetterInterface {
 public:
  // Ids missing from the map have type 1.
  std::map<uint32_t, int32_t> types;
  int32_t getType(uint32_t id) override {
    // Above 1150099 the lookup throws as the wrapper would for an attribute the session does not
    // have.
    if (id > 1150099) zqivi::raise(static_cast<int32_t>(0xBFFA000C), "error", "zqivi/IviWrapper", 1300);
    const auto found = types.find(id);
    return found != types.end() ? found->second : 1;
  }
  bool mayImport(uint32_t id) override { return id < 1150090; }
  bool isDriversOwn(uint32_t id) override { return id >= 1150095; }
};

// validate parses into parsed_, which lives in the fixture and so outlives the call, then checks
// it against a session of model 7391 and the 64 default channels, adding entries to container_.
class Validator : public ::testing::Test {
 protected:
  void validate(const std::string& text) {
    parsed_ = parser_.parse(text.c_str());
    impexp::ImportConfigurationValidator validator(description_, types_,
                                                   impexp::DefaultChannelCapabilityInfo::instance());
    validator.validate(*parsed_, container_);
  }
  template <class T>
  T value(int32_t id, const char* channel = "") {
    T out{};
    container_.getValue(AttributeKey{id, channel}, out);
    return out;
  }

  // 7391 is the model the validator expects; a differing device reports it as the expected model
  // number.
  impexp::SessionDescription description_{"", "", 7391};
  FakeTypes types_;
  impexp::JSONParser parser_;
  impexp::ParsedDocument parsed_;
  impexp::AttributeVector attributes_;
  // attributes_ is declared first, so it already exists when container_ is constructed from it.
  impexp::JSONAttributeContainer container_{attributes_};
};

TEST_F(Validator, SessionChecks) {
  // Any oldest compatible version of 1 or below is accepted; 2 is refused, reporting the
  // document's 2 against the supported 1.
  for (const char* oldest : {"1", "0", "-5"}) EXPECT_NO_THROW(validate(document("[]", oldest))) << oldest;
  const qvtest::RaisedError tooNew = raised([&] { validate(document("[]", "2")); });
  EXPECT_EQ(tooNew.code, static_cast<int32_t>(0xBFFA87B3));
  EXPECT_EQ(tooNew.constant, "errors::libraryOutOfDate");
  EXPECT_EQ(tooNew.file, "ImportConfigurationValidator");
  EXPECT_EQ(tooNew.line, 82);
  EXPECT_EQ(
      tooNew.orderedData,
      R"([{"type":"usage","usage":"impexp_kUsageTypeAttributeConfigurationOldestCompatibleVersion","value":1,)"
      R"("value_type":"int32_t"},{"type":"usage","usage":"impexp_kUsageTypeAttributeConfigurationExpectedVersion",)"
      R"("value":2,"value_type":"int32_t"}])");

  EXPECT_NO_THROW(validate(document("[]", "1", "[]")));
  // The model is checked before the version.
  const qvtest::RaisedError model = raised(
      [&] { validate(document("[]", "1", R"([{"modelNumber": 7391}, {"modelNumber": 5}])", "", "bad")); });
  EXPECT_EQ(model.code, static_cast<int32_t>(0xBFFA87B4));
  EXPECT_EQ(model.line, 206);
  EXPECT_EQ(model.orderedData,
            R"([{"type":"usage","usage":"impexp_kUsageTypeAttributeConfigurationModelNumber","value":5,)"
            R"("value_type":"int32_t"},{"type":"usage","usage":"impexp_kUsageTypeExpectedModelNumber",)"
            R"("value":7391,"value_type":"int32_t"}])");

  // A channels text of one space is accepted like the empty one, while "0" is refused against the
  // session's empty channels.
  EXPECT_NO_THROW(validate(document("[]", "1", "[]", " ")));
  const qvtest::RaisedError channels = raised([&] { validate(document("[]", "1", "[]", "0")); });
  EXPECT_EQ(channels.code, static_cast<int32_t>(0xBFFA87B0));
  EXPECT_EQ(channels.line, 110);
  EXPECT_EQ(channels.orderedData,
            R"([{"type":"usage","usage":"impexp_kUsageTypeAttributeConfigurationSessionChannels","value":"",)"
            R"("value_type":"string"},{"type":"usage","usage":"impexp_kUsageTypeExpectedSessionChannels",)"
            R"("value":"0","value_type":"string"}])");
  // "64" is not one of the channels 0 to 63, and it fails with an error other than the mismatch.
  const qvtest::RaisedError unknownChannel = raised([&] { validate(document("[]", "1", "[]", "64")); });
  EXPECT_LT(unknownChannel.code, 0);
  EXPECT_NE(unknownChannel.code, static_cast<int32_t>(0xBFFA87B0));

  // "4.5.5" lacks the letter and build, so the version check refuses it.
  const qvtest::RaisedError version = raised([&] { validate(document("[]", "1", "[]", "", "4.5.5")); });
  EXPECT_EQ(version.code, static_cast<int32_t>(0xBFFA87B2));
  EXPECT_EQ(version.line, 147);
  EXPECT_EQ(version.orderedData,
            R"([{"type":"usage","usage":"impexp_kUsageTypeAttributeConfigurationVersion",)"
            R"("value":"4.5.5","value_type":"string"}])");
  // Documents that failed or held no attributes stored nothing.
  EXPECT_EQ(container_.size(), 0u);
}

// Each value is converted to the type the session gives its id, not the JSON type: 3 becomes the
// ViReal64 3.0, true becomes 1, and the escaped character becomes the bytes shown.
TEST_F(Validator, ValuesTakeTheSessionsType) {
  types_.types = {{1150001, 4}, {1150002, 2}, {1150003, 11}, {1150004, 5}, {1150005, 13}, {1150006, 1}};
  validate(document(R"([
    {"id": 1150001, "name": "R", "channel": "", "value": 3},
    {"id": 1150002, "name": "I64", "channel": "0", "value": -9223372036854775808},
    {"id": 1150003, "name": "S", "channel": "", "value": 4294967295},
    {"id": 1150004, "name": "T", "channel": "", "value": "a\u00e9\n"},
    {"id": 1150005, "name": "B", "channel": "", "value": true},
    {"id": 1150006, "channel": "", "value": 1},
    {"id": 1150006, "channel": "", "value": 2}])"));
  EXPECT_EQ(value<ViReal64>(1150001), 3.0);
  EXPECT_EQ(value<ViInt64>(1150002, "0"), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(value<ViSession>(1150003), 4294967295u);
  EXPECT_EQ(value<std::string>(1150004), "a\xC3\xA9\n");
  EXPECT_EQ(value<ViBoolean>(1150005), 1);
  EXPECT_EQ(container_.getName(AttributeKey{1150001, ""}), "R");
  // Two entries of one key reach the container in order; the last value wins.
  EXPECT_EQ(container_.size(), 7u);
  EXPECT_EQ(value<ViInt32>(1150006), 2);
  // An entry without a name has an empty name; the last entry for the key supplies it.
  EXPECT_EQ(container_.getName(AttributeKey{1150006, ""}), "");
}

// Types 1, 13, 11, 5 and 2 set the ranges: ViInt32 takes no 2147483648 or -2147483649, ViBoolean
// needs a JSON boolean, ViSession covers 0 to 4294967295, and ViInt64 stops at
// 9223372036854775807.
TEST_F(Validator, RefusesWhatTheSessionCannotTake) {
  types_.types = {{1150001, 1}, {1150002, 13}, {1150003, 11}, {1150004, 5}, {1150005, 2}};
  const struct {
    std::string entry;
    const char* member;
    const char* keyword;
  } cases[] = {
      {R"({"id": 1150001, "channel": "", "value": 1.5})", "value", "type"},
      {R"({"id": 1150001, "channel": "", "value": "1"})", "value", "type"},
      {R"({"id": 1150001, "channel": "", "value": 2147483648})", "value", "maximum"},
      {R"({"id": 1150001, "channel": "", "value": -2147483649})", "value", "minimum"},
      {R"({"id": 1150002, "channel": "", "value": 1})", "value", "type"},
      {R"({"id": 1150002, "channel": "", "value": "true"})", "value", "type"},
      {R"({"id": 1150003, "channel": "", "value": -1})", "value", "minimum"},
      {R"({"id": 1150003, "channel": "", "value": 4294967296})", "value", "maximum"},
      {R"({"id": 1150004, "channel": "", "value": 5})", "value", "type"},
      {R"({"id": 1150005, "channel": "", "value": 9223372036854775808})", "value", "maximum"},
      {R"({"id": 1150001, "name": 5, "channel": "", "value": 1})", "name", "type"},
      {R"({"id": -1, "channel": "", "value": 1})", "id", "minimum"},
      {R"({"id": 4294967296, "channel": "", "value": 1})", "id", "maximum"},
  };
  for (const auto& c : cases) {
    attributes_.clear();
    const qvtest::RaisedError r = raised(
        [&] { validate(document(R"([{"id": 1150001, "channel": "", "value": 0}, )" + c.entry + "]")); });
    EXPECT_EQ(r.code, static_cast<int32_t>(0xBFFA87B7)) << c.entry;
    EXPECT_EQ(r.file, "ImportConfigurationValidator");
    EXPECT_EQ(r.orderedData, usages(std::string("#/properties/attributes/items/properties/") + c.member,
                                    c.keyword, std::string("#/attributes/1/") + c.member))
        << c.entry;
  }
  // 2147483648 is beyond int32_t, so the oldest compatible version fails its maximum.
  const qvtest::RaisedError oldest = raised([&] { validate(document("[]", "2147483648")); });
  EXPECT_EQ(oldest.orderedData, usages("#/properties/oldestCompatibleFormatVersion", "maximum",
                                       "#/oldestCompatibleFormatVersion"));
}

TEST_F(Validator, RefusesAttributesTheSessionDoesNotOffer) {
  // For an unknown id the type lookup's own error is thrown as it is.
  const qvtest::RaisedError unknown =
      raised([&] { validate(document(R"([{"id": 1150100, "channel": "", "value": 1}])")); });
  EXPECT_EQ(unknown.code, static_cast<int32_t>(0xBFFA000C));
  EXPECT_EQ(unknown.file, "zqivi/IviWrapper");
  // An id that may not be imported raises its own error carrying the id, and nothing is stored.
  const qvtest::RaisedError hidden =
      raised([&] { validate(document(R"([{"id": 1150091, "channel": "", "value": 1}])")); });
  EXPECT_EQ(hidden.code, static_cast<int32_t>(0xBFFA000D));
  EXPECT_EQ(hidden.constant, "(((-2147483647L-1) + 0x3FFA0000L) + 0x0D)");
  EXPECT_EQ(hidden.orderedData,
            R"([{"type":"usage","usage":"kUsageTypeAttributeId","value":1150091,"value_type":"uint32_t"}])");
  EXPECT_EQ(container_.size(), 0u);

  // What the driver and the instrument are, which a document written while the user could set it
  // may hold, is left out; the entries around it stay.
  validate(
      document(R"([{"id": 1150001, "channel": "", "value": 1}, {"id": 1150095, "channel": "", "value": 2},)"
               R"( {"id": 1150002, "channel": "", "value": 3}])"));
  EXPECT_EQ(container_.size(), 2u);
  EXPECT_EQ(value<ViInt32>(1150001), 1);
  EXPECT_EQ(value<ViInt32>(1150002), 3);
}

// Channels "0" to "63"; only exact names are found ("00" is not), out of range gives the empty
// name, and allNames is 10 one-digit names plus 54 two-digit names joined by 63 commas, 181
// characters.
TEST(DefaultChannelCapabilityInfo, ZeroToSixtyThree) {
  const auto& info = impexp::DefaultChannelCapabilityInfo::instance();
  EXPECT_EQ(info.count(), 64);
  EXPECT_EQ(info.indexOf("0"), 0);
  EXPECT_EQ(info.indexOf("63"), 63);
  EXPECT_EQ(info.indexOf("64"), -1);
  EXPECT_EQ(info.indexOf("00"), -1);
  EXPECT_STREQ(info.nameAt(10), "10");
  EXPECT_STREQ(info.nameAt(64), "");
  EXPECT_EQ(std::string(info.allNames()).substr(0, 10), "0,1,2,3,4,");
  EXPECT_EQ(std::string(info.allNames()).size(), 10u + 54u * 2u + 63u);
}

}  // namespace

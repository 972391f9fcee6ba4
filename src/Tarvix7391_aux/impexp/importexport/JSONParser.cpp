#include "impexp/importexport/JSONParser.h"

#include <rapidjson/document.h>
#include <rapidjson/reader.h>
#include <rapidjson/schema.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "qvslid/utilities/IviErrors.h"
#include "zqivi/Raise.h"

namespace impexp {

namespace {

constexpr const char* kFile = "JSONParser";

// The document format's rules: required members and their JSON types, nothing more.
constexpr const char* kSchema = R"({
  "type": "object",
  "properties": {
    "formatVersion": {"type": "integer"},
    "oldestCompatibleFormatVersion": {"type": "integer"},
    "timeStamp": {"type": "string"},
    "session": {
      "type": "object",
      "properties": {"channels": {"type": "string"}, "optionString": {"type": "string"}},
      "required": ["channels", "optionString"]
    },
    "generatedBy": {
      "type": "object",
      "properties": {"name": {"type": "string"}, "version": {"type": "string"}},
      "required": ["name", "version"]
    },
    "devices": {
      "type": "array",
      "items": {"type": "object", "properties": {"modelNumber": {"type": "integer"}}, "required": ["modelNumber"]}
    },
    "attributes": {
      "type": "array",
      "items": {
        "type": "object",
        "properties": {"id": {"type": "integer"}, "channel": {"type": "string"}, "value": {}},
        "required": ["id", "channel", "value"]
      }
    }
  },
  "required": ["formatVersion", "oldestCompatibleFormatVersion", "timeStamp", "session", "generatedBy", "devices",
               "attributes"]
})";

[[noreturn]] void failCorrupted() {
  zqivi::raise(static_cast<int32_t>(0xBFFA87B6), "errors::corruptedFormat", kFile, 76,
               [](qverr_JsonCursor& cursor) { cursor.addComment("Invalid JSON File!!!"); });
}

// Deepest nesting of objects and arrays outside strings, stopping as soon as it passes the limit.
bool nestsTooDeep(const char* text) {
  int depth = 0;
  bool inString = false;
  for (const char* p = text; *p != '\0'; ++p) {
    if (inString) {
      if (*p == '\\' && p[1] != '\0') {
        ++p;
      } else if (*p == '"') {
        inString = false;
      }
    } else if (*p == '"') {
      inString = true;
    } else if (*p == '{' || *p == '[') {
      if (++depth > JSONParser::kMaxDepth) return true;
    } else if (*p == '}' || *p == ']') {
      --depth;
    }
  }
  return false;
}

// Compiled once per process, on first use: a schema document is read-only once built, keeps nothing
// of the text it was compiled from, and serves any number of validators at once.
const rapidjson::SchemaDocument& documentSchema() {
  static const rapidjson::SchemaDocument schema = [] {
    rapidjson::Document text;
    text.Parse(kSchema);
    return rapidjson::SchemaDocument(text);
  }();
  return schema;
}

// A number beyond the range of a double (the reader has checked its grammar): whether it lies beyond
// the largest double rather than below half the least one, by the power of ten of its first
// significant digit.
bool beyondLargest(std::string_view number) {
  if (number.front() == '-') number.remove_prefix(1);
  const size_t exponentAt = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, exponentAt);
  const size_t point = std::min(mantissa.find('.'), mantissa.size());
  const size_t first = mantissa.find_first_of("123456789");
  // Beyond the length of any text, so that no sum below overflows.
  constexpr int64_t kFar = int64_t{1} << 60;
  int64_t power =
      first < point ? static_cast<int64_t>(point - first - 1) : -static_cast<int64_t>(first - point);
  if (exponentAt != std::string_view::npos) {
    std::string_view digits = number.substr(exponentAt + 1);
    const bool negative = digits.front() == '-';
    if (digits.front() == '-' || digits.front() == '+') digits.remove_prefix(1);
    int64_t exponent = kFar;  // left as it is when the exponent does not fit
    std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
    exponent = std::min(exponent, kFar);
    power += negative ? -exponent : exponent;
  }
  return power >= 0;
}

// Builds the document from the reader's events, reading each number from its text: integers sorted as
// the library sorts them (32 bits, then 64, signed when negative, a double beyond), every other
// number as the double nearest to it, and one whose nearest double is infinite refused. The library's
// own conversion at full precision misreads some numbers (a zero with an exponent, digits far below
// the least double, long halfway cases) and reads outside its tables on others.
class DocumentBuilder {
 public:
  explicit DocumentBuilder(rapidjson::Document& document) : document_(document) {}

  bool Null() { return document_.Null(); }
  bool Bool(bool value) { return document_.Bool(value); }
  bool Int(int value) { return document_.Int(value); }
  bool Uint(unsigned value) { return document_.Uint(value); }
  bool Int64(int64_t value) { return document_.Int64(value); }
  bool Uint64(uint64_t value) { return document_.Uint64(value); }
  bool Double(double value) { return document_.Double(value); }
  bool String(const char* text, rapidjson::SizeType length, bool copy) {
    return document_.String(text, length, copy);
  }
  bool StartObject() { return document_.StartObject(); }
  bool Key(const char* text, rapidjson::SizeType length, bool copy) {
    return document_.Key(text, length, copy);
  }
  bool EndObject(rapidjson::SizeType members) { return document_.EndObject(members); }
  bool StartArray() { return document_.StartArray(); }
  bool EndArray(rapidjson::SizeType elements) { return document_.EndArray(elements); }

  bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
    const std::string_view number(text, length);
    const bool minus = number.front() == '-';
    if (number.find_first_of(".eE") == std::string_view::npos) {
      uint64_t magnitude = 0;
      const char* digits = text + (minus ? 1 : 0);
      if (std::from_chars(digits, text + length, magnitude).ec == std::errc()) {
        if (!minus) {
          return magnitude <= std::numeric_limits<uint32_t>::max()
                     ? document_.Uint(static_cast<uint32_t>(magnitude))
                     : document_.Uint64(magnitude);
        }
        // Negated modulo 2^64, so the least value of each width comes out exact.
        if (magnitude <= uint64_t{1} << 31) return document_.Int(static_cast<int32_t>(0 - magnitude));
        if (magnitude <= uint64_t{1} << 63) return document_.Int64(static_cast<int64_t>(0 - magnitude));
      }
    }
    double value = 0;
    if (std::from_chars(text, text + length, value).ec == std::errc::result_out_of_range) {
      // No attribute takes an infinite value and no export can write one: such a number ends the
      // parse as the library's own limit ends it for 1e309. Below the least double it is a zero.
      if (beyondLargest(number)) return false;
      value = minus ? -0.0 : 0.0;
    }
    return document_.Double(value);
  }

 private:
  rapidjson::Document& document_;
};

std::string uriFragment(const rapidjson::Pointer& pointer) {
  rapidjson::StringBuffer text;
  pointer.StringifyUriFragment(text);
  return std::string(text.GetString(), text.GetSize());
}

}  // namespace

ParsedDocument JSONParser::parse(const char* text) {
  if (text == nullptr) {
    zqivi::raise(qvmxl::kErrorNULLPtr, "qvmxl::kErrorNULLPtr", kFile, 52,
                 [](qverr_JsonCursor& cursor) { cursor.addComment("Invalid JSON File!!!"); });
  }
  if (nestsTooDeep(text)) failCorrupted();
  auto document = std::make_shared<rapidjson::Document>();
  // Iterative: the same grammar as the default parser, without recursion. Numbers come as their text
  // and are read correctly rounded: every double the renderer writes comes back as the same double, so
  // a configuration does not drift.
  bool parsed = false;
  const auto read = [&](rapidjson::Document& target) {
    rapidjson::Reader reader;
    rapidjson::StringStream stream(text);
    DocumentBuilder builder(target);
    parsed = !reader
                  .Parse<rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag |
                         rapidjson::kParseNumbersAsStringsFlag>(stream, builder)
                  .IsError();
    return parsed;
  };
  document->Populate(read);
  if (!parsed) failCorrupted();

  rapidjson::SchemaValidator validator(documentSchema());
  if (!document->Accept(validator)) {
    const std::string schemaLocation = uriFragment(validator.GetInvalidSchemaPointer());
    const std::string keyword = validator.GetInvalidSchemaKeyword();
    const std::string documentLocation = uriFragment(validator.GetInvalidDocumentPointer());
    zqivi::raise(static_cast<int32_t>(0xBFFA87B7), "errors::invalidSchema", kFile, 102,
                 [&](qverr_JsonCursor& cursor) {
                   cursor.addStringUsage("impexp_kUsageTypeSchemaRuleViolation", schemaLocation);
                   cursor.addStringUsage("impexp_kUsageTypeSchemaViolationType", keyword);
                   cursor.addStringUsage("impexp_kUsageTypeSchemaErrorPath", documentLocation);
                 });
  }
  return document;
}

}  // namespace impexp

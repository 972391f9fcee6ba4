#include "impexp/importexport/JSONParser.h"

#include <rapidjson/document.h>
#include <rapidjson/schema.h>
#include <rapidjson/stringbuffer.h>

#include <string>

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
  // Iterative: the same grammar as the default parser, without recursion. Full precision: every double
  // the renderer writes comes back as the same double, so a configuration does not drift.
  document->Parse<rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag |
                  rapidjson::kParseFullPrecisionFlag>(text);
  if (document->HasParseError()) failCorrupted();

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

// The first step of every import: the document text parsed and proven against the document schema
// before anything looks at its content.
#pragma once

#include <rapidjson/fwd.h>

#include <memory>

namespace impexp {

using ParsedDocument = std::shared_ptr<rapidjson::Document>;

class JSONParserInterface {
 public:
  virtual ~JSONParserInterface() {}
  virtual ParsedDocument parse(const char* text) = 0;
};

class JSONParser final : public JSONParserInterface {
 public:
  // Deeper nesting is refused as a corrupted document, before the parser or the validator could
  // exhaust a stack.
  static constexpr int kMaxDepth = 64;

  JSONParser() = default;
  JSONParser(const JSONParser&) = delete;
  JSONParser& operator=(const JSONParser&) = delete;

  // The text up to its first NUL. Throws 0xBFFA9053 for null, 0xBFFA87B6 for text that is not one
  // JSON value (or nests too deep), 0xBFFA87B7 with the schema location, keyword and document
  // location of the first violation.
  ParsedDocument parse(const char* text) override;
};

}  // namespace impexp

// Readers of the plug-in parsers' error descriptions.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "StatusHolder.h"

namespace qvslidtest {

// The raw text of the ordered data under the translator envelope, "" when absent.
inline std::string orderedData(const qvtest::StatusHolder& status) {
  // Without a JSON body there is no envelope to search, so the answer is "" before any member
  // lookup.
  if (status.status.json == nullptr) return "";
  const char* info = qverr_jsonFindMember(status.status.json, "translator_info");
  // The lookups are chained: a missing "translator_info" leaves data null, and the parse below is
  // then skipped.
  const char* data = info != nullptr ? qverr_jsonFindMember(info, "ordered_data") : nullptr;
  qverr_JsonToken token;
  const char* end = data != nullptr ? qverr_jsonParseValue(data, &token) : nullptr;
  // The text runs from the value's first character to the end the parse reports, so it is the raw
  // JSON as written; an unparseable value also gives "".
  return end != nullptr ? std::string(data, end) : "";
}

// The members every parser error carries.
inline void expectParserError(const qvtest::StatusHolder& status, int32_t code, const char* constant,
                              const char* file, int32_t line, const std::string& elements = "[]") {
  EXPECT_EQ(status.code(), code) << status.json();
  EXPECT_EQ(status.text("error_constant"), constant);
  EXPECT_EQ(status.text("file"), file);
  EXPECT_EQ(status.integer("line"), line) << status.json();
  EXPECT_EQ(status.text("component"), "Tarvix7391");
  EXPECT_EQ(status.text("translator"), "mxlator_Tarvix");
  // With the default, the ordered data must be present and be an empty array: an absent one yields
  // "" and fails.
  EXPECT_EQ(orderedData(status), elements);
}

// Builds a one-element array, e.g. usage("Foo", "1") gives
// [{"type":"usage","usage":"Foo","value":"1","value_type":"string"}]; name and value are pasted in
// unescaped.
inline std::string usage(const std::string& name, const std::string& value) {
  return R"([{"type":"usage","usage":")" + name + R"(","value":")" + value + R"(","value_type":"string"}])";
}
inline std::string elaboration(const std::string& name) {
  return R"([{"type":"elaboration","usage":")" + name + R"("}])";
}

// Cast so it compares directly with the int32_t code that expectParserError takes.
inline constexpr int32_t kBadOptionValue = static_cast<int32_t>(0xBFFA004C);

}  // namespace qvslidtest

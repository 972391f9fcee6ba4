// Reading a 300-attribute configuration document (parse with the schema check, then validation
// against the session's types) beside a plain RapidJSON parse of the same text; the fixed cost of
// a parse on its own.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/schema.h>

#include <string>

#include "impexp/importexport/DefaultChannelCapabilityInfo.h"
#include "impexp/importexport/ImportConfigurationValidator.h"
#include "impexp/importexport/JSONAttributeContainer.h"
#include "impexp/importexport/JSONParser.h"

namespace {

// Reports type code 4, importable and not the driver's own for every id, so validation accepts
// each entry of the document.
class Real64Types final : public impexp::AttributeTypeGetterInterface {
 public:
  int32_t getType(uint32_t) override { return 4; }
  bool mayImport(uint32_t) override { return true; }
  bool isDriversOwn(uint32_t) override { return false; }
};

// Built once on first use and shared by both parse benchmarks, so building the text is never
// timed; entry i has id 1250000 + i / 2, channel "0" or "1" by parity, and value 0.5 * i, so i = 3
// gives id 1250001 on "1" with value "1.500000".
const std::string& documentText() {
  static const std::string text = [] {
    std::string attributes;
    for (int i = 0; i < 300; ++i) {
      attributes += (i == 0 ? "" : ",\n") + std::string("      {\n         \"id\": ") +
                    std::to_string(1250000 + i / 2) +
                    ",\n         \"name\": \"TARVIX_ATTR_VERTICAL_RANGE\",\n         \"channel\": \"" +
                    (i % 2 == 0 ? "0" : "1") + "\",\n         \"value\": " + std::to_string(0.5 * i) +
                    "\n      }";
    }
    return "{\n   \"formatVersion\": 1,\n   \"oldestCompatibleFormatVersion\": 1,\n   \"timeStamp\": "
           "\"2024-05-06T07:08:09.123456\",\n   \"session\": {\n      \"channels\": \"\",\n      "
           "\"optionString\": "
           "\"Simulate=1,RangeCheck=1,Cache=1,DriverSetup=\"\n   },\n   \"generatedBy\": {\n      \"name\": "
           "\"Tarvix7391_aux.dll\",\n      \"version\": \"4.5.5f0\"\n   },\n   \"devices\": [\n      {\n     "
           "    "
           "\"modelNumber\": 7391\n      }\n   ],\n   \"attributes\": [\n" +
           attributes + "\n   ]\n}";
  }();
  return text;
}

// Parses only, with no schema check and no validation, as the floor for BM_ParseAndValidate.
void BM_RapidJsonParseBaseline(benchmark::State& state) {
  for (auto _ : state) {
    rapidjson::Document document;
    document.Parse(documentText().c_str());
    benchmark::DoNotOptimize(document.HasParseError());
  }
}
BENCHMARK(BM_RapidJsonParseBaseline)->Unit(benchmark::kMicrosecond);

// A new parser, container and validator are built in every iteration, so their setup is timed
// along with parse and validation.
void BM_ParseAndValidate(benchmark::State& state) {
  const impexp::SessionDescription description{"", "", 7391};
  Real64Types types;
  size_t entries = 0;
  for (auto _ : state) {
    impexp::JSONParser parser;
    const impexp::ParsedDocument document = parser.parse(documentText().c_str());
    impexp::AttributeVector attributes;
    impexp::JSONAttributeContainer container(attributes);
    impexp::ImportConfigurationValidator validator(description, types,
                                                   impexp::DefaultChannelCapabilityInfo::instance());
    validator.validate(*document, container);
    // Only the last iteration's count reaches the counter; each iteration reads the same text.
    entries = container.size();
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_ParseAndValidate)->Unit(benchmark::kMicrosecond);

// The fixed cost of a parse: an empty object fails the schema at once and is refused.
void BM_ParseOfAnEmptyObject(benchmark::State& state) {
  // The parser is built once outside the loop, so only the parse and its refusal are timed; the
  // empty catch swallows that refusal.
  impexp::JSONParser parser;
  for (auto _ : state) {
    try {
      parser.parse("{}");
    } catch (...) {
    }
  }
}
BENCHMARK(BM_ParseOfAnEmptyObject)->Unit(benchmark::kMicrosecond);

}  // namespace

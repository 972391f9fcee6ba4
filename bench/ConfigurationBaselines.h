// The configuration document's baselines: rendering it from a filled container alone, and parsing
// it alone, with a fixed time stamp.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "impexp/importexport/ConfigurationBufferRenderer.h"
#include "impexp/importexport/JSONAttributeContainer.h"
#include "impexp/importexport/JSONParser.h"

namespace qvbench {

// Returns the same stamp on every call, so repeated renders produce identical text and the
// reported size does not depend on when the benchmark runs.
class FixedTime final : public impexp::UTCTimeGetterInterface {
 public:
  std::string getTime() const override { return "2024-05-06T07:08:09.123456"; }
};

// The renderer and its time getter are built once, before the timed loop, so each iteration times
// only render over the already filled container; the "bytes" counter holds the size of the last
// rendered text.
inline void renderAlone(benchmark::State& state, const impexp::JSONAttributeContainer& container,
                        const impexp::SessionDescription& description) {
  const FixedTime time;
  impexp::ConfigurationBufferRenderer renderer(description, time);
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = renderer.render(container);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// One parser is reused for every iteration; keeping the parsed document's pointer alive through
// DoNotOptimize stops the parse from being dropped, and "bytes" reports the input text's size.
inline void parseAlone(benchmark::State& state, const std::string& text) {
  impexp::JSONParser parser;
  for (auto _ : state) {
    const impexp::ParsedDocument document = parser.parse(text.c_str());
    benchmark::DoNotOptimize(document.get());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}

}  // namespace qvbench

// Rendering configuration documents of 10 to 1000 attributes (each entry found by a linear lookup, so
// the walk is quadratic) beside writing the same members straight to the JSON library's pretty writer.
#include <benchmark/benchmark.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <string>
#include <vector>

#include "ConfigurationBaselines.h"

namespace {

struct Entry {
  impexp::AttributeKey key;
  std::string name;
  double value;
};

// Entry i gets id 1250000 + i / 2 on channel "0" for even i and "1" for odd i, with value 0.5 * i,
// matching the layout the other benchmarks use.
std::vector<Entry> entries(int64_t count) {
  std::vector<Entry> list;
  for (int64_t i = 0; i < count; ++i)
    list.push_back({{static_cast<int32_t>(1250000 + i / 2), i % 2 == 0 ? "0" : "1"},
                    "TARVIX_ATTR_VERTICAL_RANGE",
                    0.5 * static_cast<double>(i)});
  return list;
}

const impexp::SessionDescription kDescription{"", "Simulate=1,RangeCheck=1,Cache=1,DriverSetup=", 7391};

void BM_PrettyWriterBaseline(benchmark::State& state) {
  const std::vector<Entry> list = entries(state.range(0));
  // Supplies the timeStamp text, built before the loop so getting it is not measured apart from
  // copying its string.
  const qvbench::FixedTime time;
  size_t bytes = 0;
  for (auto _ : state) {
    // A 256-byte initial capacity; the buffer grows as the document is written.
    rapidjson::StringBuffer buffer(nullptr, 256);
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    // A three-space indent, the same indent the import benchmark's document text uses.
    w.SetIndent(' ', 3);
    w.StartObject();
    w.Key("formatVersion");
    w.Int(1);
    w.Key("oldestCompatibleFormatVersion");
    w.Int(1);
    w.Key("timeStamp");
    w.String(time.getTime().c_str());
    w.Key("session");
    w.StartObject();
    w.Key("channels");
    w.String(kDescription.channels.c_str());
    w.Key("optionString");
    w.String(kDescription.optionString.c_str());
    w.EndObject();
    w.Key("generatedBy");
    w.StartObject();
    w.Key("name");
    w.String("Tarvix7391_aux.dll");
    w.Key("version");
    w.String("4.5.5f0");
    w.EndObject();
    w.Key("devices");
    w.StartArray();
    w.StartObject();
    w.Key("modelNumber");
    w.Int(kDescription.modelNumber);
    w.EndObject();
    w.EndArray();
    w.Key("attributes");
    w.StartArray();
    for (const Entry& e : list) {
      w.StartObject();
      w.Key("id");
      // The id is written unsigned, as the JSON number for an attribute id.
      w.Uint(static_cast<uint32_t>(e.key.id));
      w.Key("name");
      w.String(e.name.c_str());
      w.Key("channel");
      w.String(e.key.channel.c_str());
      w.Key("value");
      w.Double(e.value);
      w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    // Copying into a std::string is timed too, so the baseline ends with an owned text as
    // rendering does.
    const std::string text(buffer.GetString(), buffer.GetSize());
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PrettyWriterBaseline)->Arg(10)->Arg(100)->Arg(300)->Arg(1000);

// The container is filled before renderAlone, so only rendering is measured against the
// pretty-writer baseline.
void BM_RenderDocument(benchmark::State& state) {
  impexp::AttributeVector attributes;
  impexp::JSONAttributeContainer container(attributes);
  for (const Entry& e : entries(state.range(0))) {
    container.add(e.key, impexp::kTypeViReal64, e.name);
    container.setValue(e.key, e.value);
  }
  qvbench::renderAlone(state, container, kDescription);
}
BENCHMARK(BM_RenderDocument)->Arg(10)->Arg(100)->Arg(300)->Arg(1000);

}  // namespace

// The loaded plug-in, driven through the class driver on the plug-in scenario's simulated
// session: TarvixSub_Fetch of 2 channels x 1 M scaled samples beside the device-support library's
// TarvixSDI_Fetch of the same data into the same buffer, the simulated board's generation of that
// record alone (the device's share of both) and a memcpy of its bytes; and the scenario's
// configuration exported and imported through the plug-in beside rendering and parsing the same
// document alone, with the exceptions thrown per export and import. The engine stand-in's call log is
// off: it would take most of the time.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <rapidjson/document.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ClassDriver.h"
#include "ConfigurationBaselines.h"
#include "MemcpyBaseline.h"
#include "QvIviTestControl.h"
#include "SimulatedWaveforms.h"
#include "api/TarvixSDI.h"
#include "impexp/importexport/IviAttributeInterface.h"
#include "plugin/WaveformInfo.h"
#include "qvsdo/fetch/WaveformInfo.h"
#include "scenario/PluginScenario.h"

namespace {
std::atomic<uint64_t> gThrown{0};
}  // namespace

// Every throw of the process, in the libraries the class driver loads too (the program exports this
// definition to them), counted on its way to the C++ run-time's own.
extern "C" [[noreturn]] void __cxa_throw(void* object, void* type, void (*destroy)(void*)) {
  using Throw = void (*)(void*, void*, void (*)(void*));
  static const auto next = reinterpret_cast<Throw>(::dlsym(RTLD_NEXT, "__cxa_throw"));
  gThrown.fetch_add(1, std::memory_order_relaxed);
  next(object, type, destroy);
  __builtin_unreachable();
}

namespace {

constexpr ViInt32 kSamples = 1000000;
constexpr ViReal64 kTimeout = 5.0;
// The process opens one device-support session at a time; its handle is among the first few.
constexpr TarvixSDI_Handle kHandlesTried = 64;

// The scenario's session, opened, configured with 1 M-sample records and acquired once.
struct Scenario {
  explicit Scenario(ViInt32 recordLength) {
    ::setenv("QV_REGISTRY_FILE", QV_BUILD_REGISTRY_FILE, 0);
    qvivi_test::setLogging(false);
    if (!qvdemo::openConfigureAcquire(driver, report, recordLength).acquired) {
      const qvdemo::CallResult& last = report.calls.back();
      failure = last.call + " " + std::to_string(last.code) + ": " + last.json;
    }
  }
  ~Scenario() { driver.close(); }

  template <class... Args>
  ViStatus call(const char* name, Args... args) {
    return driver.call(name, driver.session(), args...);
  }

  std::string exported() {
    const ViStatus size = call("TarvixSub_ExportAttributeConfigurationBuffer", ViInt32{0}, static_cast<ViChar*>(nullptr));
    if (size <= 0) return {};
    std::string text(static_cast<size_t>(size), '\0');
    if (call("TarvixSub_ExportAttributeConfigurationBuffer", size, text.data()) != 0) return {};
    text.pop_back();
    return text;
  }

  classdriver::ClassDriver driver;
  qvdemo::PluginReport report;
  std::string failure;
};

struct FetchSetup : Scenario {
  FetchSetup() : Scenario(kSamples), samples(2 * static_cast<size_t>(kSamples)) {
    // The first fetch waits for the record and makes its bytes; it also leaves the device
    // session's fetch attributes (count, scaled type, one record) as the baseline needs them.
    if (failure.empty() && fetch() != 0) failure = "TarvixSub_Fetch: " + driver.errorInfo().elaboration;
  }
  ViStatus fetch() { return call("TarvixSub_Fetch", "0,1", kTimeout, kSamples, samples.data(), info); }

  // The library the plug-in loaded, not a copy of our own: the session lives there.
  template <class F>
  F* deviceSupport(F*, const char* name) {
    return reinterpret_cast<F*>(driver.symbol(name));
  }

  // The plug-in's device session: the one open handle (not always the first one handed out), which
  // fetches the plug-in's samples, sample for sample. 0 when none does.
  TarvixSDI_Handle deviceSession() {
    auto* sdiFetch = deviceSupport(&TarvixSDI_Fetch, "TarvixSDI_Fetch");
    if (sdiFetch == nullptr) return 0;
    const std::vector<double> throughPlugin = samples;
    void* buffers[2] = {samples.data(), samples.data() + kSamples};
    qvsdo::WaveformInfo infos[2] = {};
    qvsdo::WaveformInfo* infoPointers[2] = {&infos[0], &infos[1]};
    std::memset(samples.data(), 0, samples.size() * sizeof(double));
    TarvixSDI_Handle handle = 0;
    for (TarvixSDI_Handle candidate = 1; candidate <= kHandlesTried && handle == 0; ++candidate) {
      if (sdiFetch(candidate, kTimeout, buffers, infoPointers, nullptr) == 0) handle = candidate;
    }
    return samples == throughPlugin ? handle : 0;
  }

  std::vector<double> samples;
  tarvixcommon::tWaveformInfo info[2] = {};
};

void BM_PluginFetch(benchmark::State& state) {
  FetchSetup s;
  if (!s.failure.empty()) {
    state.SkipWithError(s.failure.c_str());
    return;
  }
  for (auto _ : state) {
    if (s.fetch() != 0) {
      state.SkipWithError("TarvixSub_Fetch failed");
      break;
    }
    benchmark::DoNotOptimize(s.samples.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * kSamples * 8);
}
BENCHMARK(BM_PluginFetch)->Unit(benchmark::kMicrosecond);

void BM_PluginFetchBaselineSDIFetch(benchmark::State& state) {
  FetchSetup s;
  auto* fetch = s.deviceSupport(&TarvixSDI_Fetch, "TarvixSDI_Fetch");
  if (s.failure.empty() && fetch == nullptr) s.failure = "TarvixSDI_Fetch not found";
  if (!s.failure.empty()) {
    state.SkipWithError(s.failure.c_str());
    return;
  }
  const TarvixSDI_Handle handle = s.deviceSession();
  if (handle == 0) {
    state.SkipWithError("TarvixSDI_Fetch did not fetch the plug-in's samples");
    return;
  }
  void* buffers[2] = {s.samples.data(), s.samples.data() + kSamples};
  qvsdo::WaveformInfo infos[2] = {};
  qvsdo::WaveformInfo* infoPointers[2] = {&infos[0], &infos[1]};
  for (auto _ : state) {
    benchmark::DoNotOptimize(fetch(handle, kTimeout, buffers, infoPointers, nullptr));
    benchmark::DoNotOptimize(s.samples.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * kSamples * 8);
}
BENCHMARK(BM_PluginFetchBaselineSDIFetch)->Unit(benchmark::kMicrosecond);

// The simulated board making the same record with the session's settings: the share of both
// fetches above that is the simulated device's, not the driver's.
void BM_PluginFetchBaselineGeneration(benchmark::State& state) {
  FetchSetup s;
  auto* getDouble = s.deviceSupport(&TarvixSDI_GetAttributeDouble, "TarvixSDI_GetAttributeDouble");
  auto* getInt32 = s.deviceSupport(&TarvixSDI_GetAttributeInt32, "TarvixSDI_GetAttributeInt32");
  const TarvixSDI_Handle handle =
      s.failure.empty() && getDouble != nullptr && getInt32 != nullptr ? s.deviceSession() : 0;
  qvbench::WaveformSettings settings;
  if (handle == 0 || !qvbench::readWaveformSettings(getDouble, getInt32, handle, settings)) {
    state.SkipWithError(s.failure.empty() ? "the device session's waveform settings not read"
                                          : s.failure.c_str());
    return;
  }
  qvbench::generationOfTheRecord(state, kSamples, 0b11, settings);
}
BENCHMARK(BM_PluginFetchBaselineGeneration)->Unit(benchmark::kMicrosecond);

void BM_PluginFetchBaselineMemcpy(benchmark::State& state) { qvbench::memcpyOfTheRecord(state); }
BENCHMARK(BM_PluginFetchBaselineMemcpy)
    ->Arg(int64_t{2} * kSamples * sizeof(double))
    ->Unit(benchmark::kMicrosecond);

void BM_PluginExportImport(benchmark::State& state) {
  Scenario s(qvdemo::kPluginRecordLength);
  const std::string text = s.exported();
  if (s.failure.empty() && text.empty()) s.failure = "export failed: " + s.driver.errorInfo().elaboration;
  if (!s.failure.empty()) {
    state.SkipWithError(s.failure.c_str());
    return;
  }
  std::vector<char> buffer(text.size() + 1);
  auto exportImport = [&] {
    return s.call("TarvixSub_ExportAttributeConfigurationBuffer", static_cast<ViInt32>(buffer.size()),
                  buffer.data()) == 0 &&
           s.call("TarvixSub_ImportAttributeConfigurationBuffer", static_cast<ViInt32>(buffer.size()),
                  static_cast<ViConstString>(buffer.data())) == 0;
  };
  // The session's first import asks the device once whether it keeps each attribute of the driver's,
  // and the device refuses those it does not keep with an exception each.
  const uint64_t beforeFirst = gThrown.load();
  if (!exportImport()) {
    state.SkipWithError(("export or import failed: " + s.driver.errorInfo().elaboration).c_str());
    return;
  }
  const uint64_t thrown = gThrown.load();
  for (auto _ : state) {
    if (!exportImport()) {
      state.SkipWithError(("export or import failed: " + s.driver.errorInfo().elaboration).c_str());
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["exceptions"] =
      benchmark::Counter(static_cast<double>(gThrown.load() - thrown), benchmark::Counter::kAvgIterations);
  state.counters["exceptions_first"] = static_cast<double>(thrown - beforeFirst);
}
BENCHMARK(BM_PluginExportImport)->Unit(benchmark::kMicrosecond);

std::string scenarioDocument() {
  Scenario s(qvdemo::kPluginRecordLength);
  return s.failure.empty() ? s.exported() : std::string();
}

void BM_PluginExportImportBaselineParse(benchmark::State& state) {
  const std::string text = scenarioDocument();
  if (text.empty()) {
    state.SkipWithError("export failed");
    return;
  }
  qvbench::parseAlone(state, text);
}
BENCHMARK(BM_PluginExportImportBaselineParse)->Unit(benchmark::kMicrosecond);

// The scenario's document rendered again from a container filled with its entries.
void BM_PluginExportImportBaselineRender(benchmark::State& state) {
  const std::string text = scenarioDocument();
  const impexp::ParsedDocument document = text.empty() ? nullptr : impexp::JSONParser().parse(text.c_str());
  if (document == nullptr || !document->IsObject()) {
    state.SkipWithError("export failed");
    return;
  }
  impexp::AttributeVector attributes;
  impexp::JSONAttributeContainer container(attributes);
  for (const auto& entry : (*document)["attributes"].GetArray()) {
    const impexp::AttributeKey key{static_cast<int32_t>(entry["id"].GetUint()), entry["channel"].GetString()};
    const std::string name = entry["name"].GetString();
    if (!entry.HasMember("value")) {
      container.add(key, impexp::kTypeViAddr, name);
      continue;
    }
    const auto& value = entry["value"];
    if (value.IsBool()) {
      container.add(key, impexp::kTypeViBoolean, name);
      container.setValue(key, static_cast<ViBoolean>(value.GetBool()));
    } else if (value.IsInt()) {
      container.add(key, impexp::kTypeViInt32, name);
      container.setValue(key, static_cast<ViInt32>(value.GetInt()));
    } else if (value.IsInt64()) {
      container.add(key, impexp::kTypeViInt64, name);
      container.setValue(key, static_cast<ViInt64>(value.GetInt64()));
    } else if (value.IsNumber()) {
      container.add(key, impexp::kTypeViReal64, name);
      container.setValue(key, static_cast<ViReal64>(value.GetDouble()));
    } else if (value.IsString()) {
      container.add(key, impexp::kTypeViString, name);
      container.setValue(key, std::string(value.GetString()));
    }
  }
  const auto& session = (*document)["session"];
  qvbench::renderAlone(state, container,
                       {session["channels"].GetString(), session["optionString"].GetString(),
                        (*document)["devices"][0]["modelNumber"].GetInt()});
}
BENCHMARK(BM_PluginExportImportBaselineRender)->Unit(benchmark::kMicrosecond);

}  // namespace

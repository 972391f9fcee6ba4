// Export and import of 10 to 300 user-set attributes through the auxiliary library's exports (each
// desired value read through the resident plug-in, here one that answers the engine's value) beside
// rendering the same document from a filled container alone, and parsing it alone.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <string>
#include <vector>

#include "ConfigurationBaselines.h"
#include "QvIviTestControl.h"
#include "configio/AuxExports.h"
#include "platform/DynLib.h"

namespace {

// Each pair of entries shares one id, so index i maps to kFirst + i / 2 on channel "0" for even i
// and "1" for odd i; a count of 10 uses ids 1250000 to 1250004.
constexpr ViAttr kFirst = 1250000;

// A session whose `count` entries (attributes on channels "0" and "1") the user set.
class Session {
 public:
  // Engine test state is reset first, so each session starts without attributes or values left by
  // an earlier benchmark.
  explicit Session(int64_t count) {
    qvivi_test::resetAll();
    qvivi_test::setLogging(false);
    // The plug-in is opened before the load override is set, so the handle kept in plugin_ belongs
    // to this session and is closed in the destructor.
    plugin_ = ::dlopen(QV_ENGINE_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    qvdynlib_setLoadOverride("Tarvix7391.dll", QV_ENGINE_PLUGIN);
    Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &vi_);
    Ivi_BuildChannelTable(vi_, "0,1", 0, nullptr);
    Ivi_AddAttributeViInt32(vi_, 1199999, "LANGUAGE", 0, 0x18, nullptr, nullptr, nullptr);
    Ivi_AddAttributeViInt32(vi_, 1100105, "PRODUCT", 7391, 0x18, nullptr, nullptr, nullptr);
    // The plug-in's attribute handler, installed once it has registered the session's attributes.
    Ivi_AddAttributeViAddr(vi_, 1100139, "HANDLER", nullptr, 0x18, nullptr, nullptr);
    Ivi_SetAttributeViAddr(vi_, nullptr, 1100139, 4, this);
    for (int64_t i = 0; i < count; ++i) {
      // For i = 2 and i = 3 the id is kFirst + 1, added once on the even index and then set on "0"
      // to 1.0 and on "1" to 1.5.
      const ViAttr id = kFirst + static_cast<ViAttr>(i / 2);
      if (i % 2 == 0)
        Ivi_AddRepeatedAttributeViReal64(vi_, "Channel", id, "TARVIX_ATTR_VERTICAL_RANGE", 0, 0, nullptr,
                                         nullptr, nullptr, 0);
      Ivi_SetAttributeViReal64(vi_, i % 2 == 0 ? "0" : "1", id, 1, 0.5 * static_cast<double>(i));
    }
    // Both the auxiliary initialization and the plug-in load must succeed; each benchmark checks
    // ok() and skips when it is false.
    ok_ = Tarvix7391_aux_Initialize(vi_) == 0 && plugin_ != nullptr;
  }
  // Teardown runs in the reverse order of setup: the auxiliary library closes before the session
  // is disposed, and the plug-in is closed only after its load override is cleared.
  ~Session() {
    Tarvix7391_aux_Close(vi_);
    Ivi_Dispose(vi_);
    qvdynlib_clearLoadOverrides();
    if (plugin_ != nullptr) ::dlclose(plugin_);
    qvivi_test::setLogging(true);
  }
  ViSession vi() const { return vi_; }
  bool ok() const { return ok_; }

 private:
  void* plugin_ = nullptr;
  ViSession vi_ = 0;
  bool ok_ = false;
};

void BM_ExportThroughTheExport(benchmark::State& state) {
  Session session(state.range(0));
  // A call with size 0 and a null buffer returns the needed size, which includes the terminating
  // character that the bytes counter and exported() drop.
  const int32_t size = Tarvix7391_aux_ExportAttributeConfigurationBuffer(session.vi(), 0, nullptr);
  if (!session.ok() || size <= 0) {
    state.SkipWithError("session not set up");
    return;
  }
  std::vector<char> buffer(static_cast<size_t>(size));
  for (auto _ : state) {
    if (Tarvix7391_aux_ExportAttributeConfigurationBuffer(session.vi(), size, buffer.data()) != 0) {
      state.SkipWithError("export failed");
      break;
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  // One is subtracted so the counter reports the document's characters without the terminator.
  state.counters["bytes"] = static_cast<double>(size - 1);
}
BENCHMARK(BM_ExportThroughTheExport)->Arg(10)->Arg(100)->Arg(300);

void BM_RenderAloneBaseline(benchmark::State& state) {
  impexp::AttributeVector attributes;
  impexp::JSONAttributeContainer container(attributes);
  for (int64_t i = 0; i < state.range(0); ++i) {
    // The keys, values and name follow the session's layout in Session, so the container holds
    // entries in the same shape the export writes.
    const impexp::AttributeKey key{static_cast<int32_t>(kFirst + i / 2), i % 2 == 0 ? "0" : "1"};
    container.add(key, impexp::kTypeViReal64, "TARVIX_ATTR_VERTICAL_RANGE");
    container.setValue(key, 0.5 * static_cast<double>(i));
  }
  qvbench::renderAlone(state, container, {"", "Simulate=1,RangeCheck=0,Cache=1,DriverSetup=", 7391});
}
BENCHMARK(BM_RenderAloneBaseline)->Arg(10)->Arg(100)->Arg(300);

// Returns an empty string on any failure; callers treat empty text as a setup failure and skip the
// benchmark.
std::string exported(const Session& session) {
  const int32_t size = Tarvix7391_aux_ExportAttributeConfigurationBuffer(session.vi(), 0, nullptr);
  if (!session.ok() || size <= 0) return {};
  std::string text(static_cast<size_t>(size), '\0');
  if (Tarvix7391_aux_ExportAttributeConfigurationBuffer(session.vi(), size, text.data()) != 0) return {};
  // Drops the terminating character the export wrote into the last slot.
  text.pop_back();
  return text;
}

void BM_ImportThroughTheExport(benchmark::State& state) {
  Session session(state.range(0));
  const std::string text = exported(session);
  if (text.empty()) {
    state.SkipWithError("session not set up");
    return;
  }
  for (auto _ : state) {
    // The size passed is the text length without the terminator.
    if (Tarvix7391_aux_ImportAttributeConfigurationBuffer(session.vi(), static_cast<int32_t>(text.size()),
                                                          text.c_str()) != 0) {
      state.SkipWithError("import failed");
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ImportThroughTheExport)->Arg(10)->Arg(100)->Arg(300);

void BM_ParseAloneBaseline(benchmark::State& state) {
  std::string text;
  {
    Session session(state.range(0));
    text = exported(session);
  }
  if (text.empty()) {
    state.SkipWithError("session not set up");
    return;
  }
  qvbench::parseAlone(state, text);
}
BENCHMARK(BM_ParseAloneBaseline)->Arg(10)->Arg(100)->Arg(300);

}  // namespace

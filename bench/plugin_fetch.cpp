// The plug-in session's fetch worker on a simulated session: two channels of 1 M doubles with the
// fetch cache off and on, beside the device-support client's fetch of the same data into the same
// buffers (the least work for the same result: the worker's own cost is the difference). The
// simulated board makes every sample anew on each fetch; the same fetch from a session whose
// waveform is already made, beside a memcpy of the same bytes, shows the driver's own share.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ClassDriver.h"
#include "MemcpyBaseline.h"
#include "QvIviTestControl.h"
#include "SimulatedWaveforms.h"
#include "TarvixSDI/SDI.h"
#include "TarvixSDI/tSDIBaseImpl.h"
#include "ivibinding/DriverAttributes.h"
#include "plugin/FetchDestination.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixSub.h"
#include "tarvixcommon/RepCapParser.h"

QV_EXTERN_C ViStatus MakeMeAScope(ViSession vi, void*, ViInt32 productCode, ViBoolean);
QV_EXTERN_C ViStatus TarvixSub_IviInitWithExtensions(ViConstString resourceName, ViBoolean idQuery,
                                                     ViBoolean reset, ViSession vi,
                                                     ViConstString bitfilePath);
QV_EXTERN_C ViStatus TarvixSub_IviClose(ViSession vi);

namespace {

constexpr ViInt32 kSamples = 1000000;
constexpr ViAttr kMinNumPoints = 1250009;
constexpr ViAttr kChannelEnabled = 1250005;

// The device-support exports, but a simulated session opens over a board that makes its waveform once.
const tarvixsdi::SdiFunctions& madeWaveformFunctions() {
  static const tarvixsdi::SdiFunctions functions = [] {
    tarvixsdi::SdiFunctions f = tarvixsdi::deviceSupportFunctions();
    f.openSimulatedSession = &qvbench::openMadeWaveformSession;
    return f;
  }();
  return functions;
}

// The session object MakeMeAScope binds, with a client of the functions above.
void bindMadeWaveformSession(ViSession vi) {
  std::unique_ptr<tarvixsdi::tSDI> client = std::make_unique<tarvixsdi::tSDI>(madeWaveformFunctions());
  auto* object = new tarvixsdi::tSDIBaseImpl(client);
  Ivi_AddAttributeViInt32(vi, 1100103, "TARVIX_ATTR_DAQ_DEVICE_ID", 0, 0x18, nullptr, nullptr, nullptr);
  Ivi_AddAttributeViInt32(vi, 1100105, "TARVIX_ATTR_PRODUCT_CODE", 0x7391, 0x4, nullptr, nullptr, nullptr);
  Ivi_AddAttributeViAddr(vi, TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_CPP_CLASS_PTR), nullptr, 0x18, nullptr,
                         nullptr);
  // TarvixSub_IviClose deletes it.
  Ivi_SetAttributeViAddr(vi, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, tarvixcommon::kOptionDriver,
                         static_cast<tarvixcommon::cTarvixBase*>(object));
}

struct Session {
  explicit Session(bool madeWaveform = false) : samples(2 * static_cast<size_t>(kSamples)) {
    qvivi_test::setLogging(false);
    driver.open("Simulate=1", 0);
    vi = driver.session();
    if (madeWaveform) {
      bindMadeWaveformSession(vi);
    } else {
      MakeMeAScope(vi, nullptr, 0x7391, 0);
    }
    TarvixSub_IviInitWithExtensions("BenchDev", 0, 0, vi, "/nonexistent/default.yqbitx");
    ViAddr object = nullptr;
    Ivi_GetAttributeViAddr(vi, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, 0, &object);
    session = dynamic_cast<tarvixsdi::tSDIBaseImpl*>(static_cast<tarvixcommon::cTarvixBase*>(object));
    TarvixSub_SetAttributeViBoolean(vi, "0,1", kChannelEnabled, 1);
    TarvixSub_SetAttributeViInt64(vi, "", kMinNumPoints, kSamples);
    TarvixSub_Commit(vi);
    TarvixSub_InitiateAcquisition(vi);
    // The first fetch waits for the acquisition and makes the record's bytes.
    status = fetch();
  }
  ~Session() {
    // Closes the device session, so the next one opens the same resource.
    TarvixSub_IviClose(vi);
    driver.close();
  }
  ViStatus fetch() {
    return session->FetchToDestination(vi, "0,1", 5.0, kSamples, 8, samples.data(), info, nullptr);
  }

  classdriver::ClassDriver driver;
  ViSession vi = 0;
  tarvixsdi::tSDIBaseImpl* session = nullptr;
  std::vector<double> samples;
  tarvixcommon::tWaveformInfo info[2] = {};
  ViStatus status = 0;
};

void runSessionFetch(benchmark::State& state, ViInt32 privilege, bool madeWaveform = false) {
  Session s(madeWaveform);
  s.session->RequestPrivilege(s.vi, privilege);
  if (s.status != 0 || s.fetch() != 0) {
    state.SkipWithError(
        ("fetch failed: " + std::to_string(s.status) + " " + s.driver.errorInfo().elaboration).c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(s.fetch());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * kSamples * 8);
}

void BM_SessionFetchCacheOff(benchmark::State& state) { runSessionFetch(state, 0); }
BENCHMARK(BM_SessionFetchCacheOff)->Unit(benchmark::kMicrosecond);

void BM_SessionFetchCacheOn(benchmark::State& state) { runSessionFetch(state, 1); }
BENCHMARK(BM_SessionFetchCacheOn)->Unit(benchmark::kMicrosecond);

// The cache off, from a device session whose waveform is already made: the driver's path and one copy.
void BM_SessionFetchMadeWaveform(benchmark::State& state) { runSessionFetch(state, 0, true); }
BENCHMARK(BM_SessionFetchMadeWaveform)->Unit(benchmark::kMicrosecond);

void BM_SessionFetchMadeWaveformBaselineMemcpy(benchmark::State& state) { qvbench::memcpyOfTheRecord(state); }
BENCHMARK(BM_SessionFetchMadeWaveformBaselineMemcpy)
    ->Arg(int64_t{2} * kSamples * sizeof(double))
    ->Unit(benchmark::kMicrosecond);

void BM_ClientFetchBaseline(benchmark::State& state) {
  Session s;
  tarvixcommon::tScopeChannelParser parser(s.vi);
  parser.parse("0,1");
  void* pointers[2] = {s.samples.data(), s.samples.data() + kSamples};
  if (s.status != 0) {
    state.SkipWithError(
        ("fetch failed: " + std::to_string(s.status) + " " + s.driver.errorInfo().elaboration).c_str());
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.session->client().fetch(parser.grammar(), 5.0, kSamples, 8, pointers, s.info));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * kSamples * 8);
}
BENCHMARK(BM_ClientFetchBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

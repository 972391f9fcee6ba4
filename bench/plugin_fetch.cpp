// The plug-in session's fetch worker on a simulated session: two channels of 1 M doubles with the
// fetch cache off and on, beside the device-support client's fetch of the same data into the same
// buffers (the least work for the same result: the worker's own cost is the difference).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ClassDriver.h"
#include "QvIviTestControl.h"
#include "TarvixSDI/tSDIBaseImpl.h"
#include "plugin/FetchDestination.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixSub.h"
#include "tarvixcommon/RepCapParser.h"

QV_EXTERN_C ViStatus MakeMeAScope(ViSession vi, void*, ViInt32 productCode, ViBoolean);
QV_EXTERN_C ViStatus TarvixSub_IviInitWithExtensions(ViConstString resourceName, ViBoolean idQuery,
                                                     ViBoolean reset, ViSession vi,
                                                     ViConstString bitfilePath);

namespace {

constexpr ViInt32 kSamples = 1000000;
constexpr ViAttr kMinNumPoints = 1250009;
constexpr ViAttr kChannelEnabled = 1250005;

struct Session {
  Session() : samples(2 * static_cast<size_t>(kSamples)) {
    qvivi_test::setLogging(false);
    driver.open("Simulate=1", 0);
    vi = driver.session();
    MakeMeAScope(vi, nullptr, 0x7391, 0);
    TarvixSub_IviInitWithExtensions("BenchDev", 0, 0, vi, "/nonexistent/default.yqbitx");
    ViAddr object = nullptr;
    Ivi_GetAttributeViAddr(vi, nullptr, tarvixcommon::kAttrSessionObject, 0, &object);
    session = dynamic_cast<tarvixsdi::tSDIBaseImpl*>(static_cast<tarvixcommon::cTarvixBase*>(object));
    TarvixSub_SetAttributeViBoolean(vi, "0,1", kChannelEnabled, 1);
    TarvixSub_SetAttributeViInt64(vi, "", kMinNumPoints, kSamples);
    TarvixSub_Commit(vi);
    TarvixSub_InitiateAcquisition(vi);
    // The first fetch waits for the acquisition and makes the record's bytes.
    status = fetch();
  }
  ~Session() { driver.close(); }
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

void runSessionFetch(benchmark::State& state, ViInt32 privilege) {
  Session s;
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

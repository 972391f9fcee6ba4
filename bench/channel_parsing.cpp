// A channel-based export parses its list with a table read from the engine on every call: the
// plug-in's channel parser on a stand-in session with the channels "0,1", against the grammar
// alone over an in-memory table of the same names.
#include <benchmark/benchmark.h>

#include "InMemoryRepCapInfo.h"
#include "QvIviTestControl.h"
#include "errors/Status.h"
#include "qvslid/grammar/ChannelParser.h"
#include "tarvixcommon/RepCapParser.h"

namespace {

ViSession openSession() {
  qvivi_test::resetAll();
  ViSession vi = 0;
  if (Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &vi) != 0) return 0;
  Ivi_BuildChannelTable(vi, "0,1", 0, nullptr);
  qvivi_test::setInherentInt32(vi, 1050203, 2);
  return vi;
}

void BM_ScopeChannelParse(benchmark::State& state) {
  const ViSession vi = openSession();
  if (vi == 0) {
    state.SkipWithError("no engine session");
    return;
  }
  // Engine calls of one parse, counted once with the log on.
  const size_t before = qvivi_test::calls().size();
  {
    tarvixcommon::tScopeChannelParser parser(vi);
    parser.parse("0,1");
  }
  const auto engineCalls = static_cast<double>(qvivi_test::calls().size() - before);
  qvivi_test::setLogging(false);
  for (auto _ : state) {
    tarvixcommon::tScopeChannelParser parser(vi);
    benchmark::DoNotOptimize(parser.parse("0,1"));
  }
  state.counters["engine_calls"] = engineCalls;
  qvivi_test::setLogging(true);
  Ivi_Dispose(vi);
}
BENCHMARK(BM_ScopeChannelParse);

void BM_ScopeChannelParseBaseline(benchmark::State& state) {
  const qvtest::InMemoryRepCapInfo table({"0", "1"});
  for (auto _ : state) {
    qvslid::ChannelParser parser(&table);
    qverr::OwnedStatus status;
    parser.parse("0,1", status.status);
    benchmark::DoNotOptimize(status.status.code);
  }
  state.counters["engine_calls"] = 0;
}
BENCHMARK(BM_ScopeChannelParseBaseline);

}  // namespace

// Reading the calibration archives happens once per session open; the counters give each archive's size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "qvMoonriseCalData/MoonriseCalData.h"
#include "qvMoonriseCalData/calarchive/portable_binary_iarchive.h"
#include "support/CalRecordWriter.h"

namespace {

void BM_ReadFactoryArchive(benchmark::State& state) {
  const std::vector<uint8_t> bytes = qvtest::archiveOf(qvtest::sampleFactoryCalData());
  for (auto _ : state) {
    qvMoonriseCalData::FactoryCalData part;
    calbs::portable_binary_iarchive archive(bytes);
    archive >> part;
    benchmark::DoNotOptimize(part);
  }
  state.counters["archive_bytes"] = static_cast<double>(bytes.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadFactoryArchive);

// The whole calibration object of a session: factory, external and self parts.
void BM_ConstructMoonriseCalData(benchmark::State& state) {
  const std::vector<uint8_t> factory = qvtest::archiveOf(qvtest::sampleFactoryCalData());
  const std::vector<uint8_t> external = qvtest::archiveOf(qvtest::sampleExternalCalData());
  const std::vector<uint8_t> self = qvtest::archiveOf(qvtest::sampleSelfCalData());
  for (auto _ : state) {
    qvMoonriseCalData::MoonriseCalData calData(factory, external, self);
    benchmark::DoNotOptimize(calData);
  }
  const size_t total = factory.size() + external.size() + self.size();
  state.counters["archive_bytes"] = static_cast<double>(total);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
}
BENCHMARK(BM_ConstructMoonriseCalData);

}  // namespace

// A simulated device session from open to scaled waveforms, without the exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "qvHsaiDevCaps/GroupB/Moonrise1GSpsDevCaps.h"
#include "qvsdo/api/MoonriseSession.h"
#include "qvsdo/api/SessionFactory.h"
#include "qvsdo/fetch/WaveformInfo.h"

namespace sessiontest {
namespace {

constexpr int64_t kRecords = 2;
constexpr int64_t kSamples = 2000;

struct Fetched {
  std::vector<std::vector<double>> data;  // record-major: record 0 channel 0, record 0 channel 1, ...
  std::vector<qvsdo::WaveformInfo> infos;
  double range = 0.0;
  double sampleRate = 0.0;
  int32_t resolution = 0;
};

// Opens a simulated session, sets the range, records and noise, commits, initiates and fetches
// both channels of every record as doubles.
Fetched fetchSimulated(double noise) {
  hsaiGroupB::Moonrise1GSpsDevCaps capabilities;
  capabilities.initialize();
  const std::vector<double> ranges = capabilities.getValidVerticalRanges(2);

  Fetched f;
  f.range = ranges[ranges.size() / 2];
  qv7391API::MoonriseSession* session = qv7391API::createSimulatedSession("SimFetch", 0);
  atat::AttributeRegistry& r = session->registry();
  for (const char* channel : {"0", "1"}) {
    r.getPublicAttribute<double>(1250001, channel).setValue(f.range);
    r.getPublicAttribute<bool>(1150501, channel).setValue(true);
  }
  r.getPublicAttribute<int64_t>(1150001, nullptr).setValue(kRecords);
  r.getPublicAttribute<int64_t>(1250009, nullptr).setValue(kSamples);
  r.getPublicAttribute<double>(1100124, nullptr).setValue(noise);
  r.getPublicAttribute<int64_t>(1150080, nullptr).setValue(kRecords);
  r.getPublicAttribute<int64_t>(1150500, nullptr).setValue(kSamples);
  r.getPublicAttribute<int32_t>(1150077, nullptr).setValue(qvsdo::kFetchRelativeToStart);
  r.getPublicAttribute<int32_t>(1150502, nullptr).setValue(qvsdo::kFetchDataTypeDouble);
  session->commit();
  session->initiate();
  f.sampleRate = r.getPublicAttribute<double>(1250010, nullptr).getValue();
  f.resolution = r.getPublicAttribute<int32_t>(1150102, nullptr).getValue();

  const size_t entries = static_cast<size_t>(kRecords) * 2;
  f.data.assign(entries, std::vector<double>(static_cast<size_t>(kSamples)));
  f.infos.resize(entries);
  std::vector<void*> buffers;
  std::vector<qvsdo::WaveformInfo*> infos;
  for (size_t i = 0; i < entries; ++i) {
    buffers.push_back(f.data[i].data());
    infos.push_back(&f.infos[i]);
  }
  session->fetch(5.0, buffers.data(), infos.data());
  qv7391API::releaseSession(session);
  return f;
}

size_t signChanges(const std::vector<double>& samples) {
  size_t changes = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    if ((samples[i - 1] < 0.0) != (samples[i] < 0.0)) ++changes;
  }
  return changes;
}

TEST(SimulatedFetch, WaveformsFollowTheGeneratorOnTheCommittedRange) {
  const Fetched f = fetchSimulated(0.0);
  const double step = f.range / std::ldexp(1.0, f.resolution);
  for (size_t i = 0; i < f.infos.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(f.infos[i].samplesWritten, kSamples);
    EXPECT_DOUBLE_EQ(f.infos[i].sampleInterval, 1.0 / f.sampleRate);
    EXPECT_EQ(f.infos[i].startTime, 0.0);
    const std::vector<double>& samples = f.data[i];
    for (double v : samples) {
      // Quantised to the resolution: whole steps of the range.
      EXPECT_NEAR(v / step, std::round(v / step), 1e-6);
    }
    // Ten periods per record: two sign changes each, give or take the record's edges.
    EXPECT_NEAR(static_cast<double>(signChanges(samples)), 20.0, 1.0);
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    if (i % 2 == 0) {
      // A sine peaking at 0.425 of the range about the offset 0.
      EXPECT_NEAR(*high, 0.425 * f.range, 2 * step);
      EXPECT_NEAR(*low, -0.425 * f.range, 2 * step);
    } else {
      // A square at 0.96 of half channel 0's amplitude.
      for (double v : samples) EXPECT_NEAR(std::fabs(v), 0.204 * f.range, step);
    }
  }
}

TEST(SimulatedFetch, TheNoiseLevelTheBoardIsGivenStaysWithinItsBounds) {
  const double noise = 0.05;
  const Fetched f = fetchSimulated(noise);
  const double step = f.range / std::ldexp(1.0, f.resolution);
  // The square's levels move by at most the noise fraction of its amplitude, and about nothing on average.
  const std::vector<double>& square = f.data[1];
  double sum = 0.0;
  size_t highs = 0;
  for (double v : square) {
    if (v <= 0.0) continue;
    EXPECT_NEAR(v, 0.204 * f.range, noise * 0.2125 * f.range + step);
    sum += v;
    ++highs;
  }
  ASSERT_GT(highs, 0u);
  EXPECT_NEAR(sum / static_cast<double>(highs), 0.204 * f.range, noise * 0.2125 * f.range / 4);
  EXPECT_NE(std::count(square.begin(), square.end(), square.front()), static_cast<long>(square.size()));
}

}  // namespace
}  // namespace sessiontest

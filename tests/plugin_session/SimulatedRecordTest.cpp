// The simulated device's records as a user meets them through the plug-in, at noise 0: an acquired
// record reads the same at every fetch, whole or in parts, until the next acquisition.
#include <Tarvix7391.h>
#include <gtest/gtest.h>

#include <vector>

#include "ClassDriver.h"
#include "QvIviTestControl.h"

extern "C" ViStatus MakeMeAScope(ViSession vi, void*, ViInt32 productCode, ViBoolean);

namespace {

class SimulatedRecordTest : public ::testing::Test {
 protected:
  SimulatedRecordTest() {
    qvivi_test::resetAll();
    EXPECT_EQ(driver_.open("Simulate=1,DriverSetup=Noise:0"), 0);
    vi_ = driver_.session();
    EXPECT_EQ(MakeMeAScope(vi_, nullptr, 0x7391, 0), 0);
    EXPECT_EQ(TarvixSub_IviInit("PXI1Slot2", 0, 0, vi_), 0) << driver_.errorInfo().elaboration;
    EXPECT_EQ(TarvixSub_SetAttributeViBoolean(vi_, "0", TARVIX_ATTR_CHANNEL_ENABLED, 1), 0);
  }
  ~SimulatedRecordTest() override { TarvixSub_IviClose(vi_); }

  classdriver::ClassDriver driver_;
  ViSession vi_ = 0;
};

// Each record's sub-sample phase and, under the default immediate trigger, its point of the wave are
// drawn once per acquisition; the noise, drawn at every fetch, is 0 here.
TEST_F(SimulatedRecordTest, AnAcquiredRecordReadsTheSameAtEveryFetchWholeOrInParts) {
  constexpr ViInt32 kPoints = 1000;
  constexpr ViInt32 kRecords = 4;
  constexpr size_t kWaveforms = 2 * kRecords;
  ASSERT_EQ(TarvixSub_SetAttributeViBoolean(vi_, "1", TARVIX_ATTR_CHANNEL_ENABLED, 1), 0);
  ASSERT_EQ(TarvixSub_ConfigureHorizontalTiming(vi_, 1e8, kPoints, 50.0, kRecords, 1), 0);
  ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0) << driver_.errorInfo().elaboration;
  ASSERT_EQ(TarvixSub_SetAttributeViInt64(vi_, "", TARVIX_ATTR_FETCH_NUM_RECORDS, -1), 0);

  struct Fetched {
    std::vector<ViReal64> data = std::vector<ViReal64>(kWaveforms * kPoints);
    std::vector<TarvixSub_WaveformInfo> infos = std::vector<TarvixSub_WaveformInfo>(kWaveforms);
  };
  auto fetchAll = [&] {
    Fetched f;
    EXPECT_EQ(TarvixSub_Fetch(vi_, "0,1", 5.0, kPoints, f.data.data(), f.infos.data()), 0);
    return f;
  };
  const Fetched first = fetchAll();
  const Fetched again = fetchAll();
  EXPECT_EQ(again.data, first.data);
  for (size_t w = 0; w < kWaveforms; ++w) {
    EXPECT_EQ(again.infos[w].relativeInitialX, first.infos[w].relativeInitialX) << w;
  }
  // Each record has a phase of its own, both channels of a record the same one.
  EXPECT_NE(first.infos[0].relativeInitialX, first.infos[2].relativeInitialX);
  EXPECT_EQ(first.infos[4].relativeInitialX, first.infos[5].relativeInitialX);

  // Record 2's channel 0, whole and in two parts, after the other records were fetched.
  constexpr ViInt32 kRecord = 2;
  const auto firstFetched = first.data.begin() + 2 * kRecord * kPoints;
  const std::vector<ViReal64> fromAll(firstFetched, firstFetched + kPoints);
  std::vector<ViReal64> whole(kPoints), parts(kPoints);
  ViInt32 actual = 0;
  ViReal64 x[3] = {}, dx = 0.0;
  ASSERT_EQ(TarvixSub_FetchMultiWaveform(vi_, "0", kRecord, 0, kPoints, whole.data(), &actual, &x[0], &dx),
            0);
  ASSERT_EQ(TarvixSub_FetchMultiWaveform(vi_, "0", kRecord, 0, 400, parts.data(), &actual, &x[1], &dx), 0);
  ASSERT_EQ(
      TarvixSub_FetchMultiWaveform(vi_, "0", kRecord, 400, 600, parts.data() + 400, &actual, &x[2], &dx), 0);
  EXPECT_EQ(whole, fromAll);
  EXPECT_EQ(parts, whole);
  EXPECT_EQ(x[0], first.infos[2 * kRecord].relativeInitialX);
  EXPECT_EQ(x[1], x[0]);
  EXPECT_NEAR(x[2], x[0] + 400 * dx, 1e-6 * dx);

  // Binary codes of every record through their gain and offset give the doubles of the first fetch.
  ASSERT_EQ(TarvixSub_SetAttributeViInt64(vi_, "", TARVIX_ATTR_FETCH_OFFSET, 0), 0);
  ASSERT_EQ(TarvixSub_SetAttributeViInt64(vi_, "", TARVIX_ATTR_FETCH_RECORD_NUMBER, 0), 0);
  ASSERT_EQ(TarvixSub_SetAttributeViInt64(vi_, "", TARVIX_ATTR_FETCH_NUM_RECORDS, -1), 0);
  std::vector<int16_t> codes(kWaveforms * kPoints);
  std::vector<TarvixSub_WaveformInfo> infos(kWaveforms);
  ASSERT_EQ(TarvixSub_FetchBinary16(vi_, "0,1", 5.0, kPoints, codes.data(), infos.data()), 0);
  for (size_t w = 0; w < kWaveforms; ++w) {
    EXPECT_EQ(infos[w].relativeInitialX, first.infos[w].relativeInitialX) << w;
    for (size_t i = 0; i < kPoints; ++i) {
      const size_t at = w * kPoints + i;
      ASSERT_NEAR(codes[at] * infos[w].gain + infos[w].offset, first.data[at], infos[w].gain)
          << w << " " << i;
    }
  }
}

}  // namespace

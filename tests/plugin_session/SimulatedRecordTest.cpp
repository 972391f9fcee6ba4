// The simulated device's records as a user meets them through the plug-in, at noise 0: the trigger
// delay moves the record as the acquisition start time says, and an acquired record reads the same
// at every fetch, whole or in parts, until the next acquisition.
#include <Tarvix7391.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

  // Initiates, finds the acquisition complete at once and fetches channel 0: the record starts
  // where the acquisition start time says, within one sample, and channel 0's sine rises through
  // its offset at the trigger, between the sample before the trigger time and the one at or after
  // it, give or take the record's sub-sample phase. Returns the start time.
  double acquireAndCheckTheTrigger(ViInt32 points) {
    EXPECT_EQ(TarvixSub_InitiateAcquisition(vi_), 0) << driver_.errorInfo().elaboration;
    ViInt32 status = -1;
    EXPECT_EQ(TarvixSub_AcquisitionStatus(vi_, &status), 0);
    EXPECT_EQ(status, TARVIX_VAL_ACQ_COMPLETE);
    ViReal64 start = 1.0;
    EXPECT_EQ(TarvixSub_GetAttributeViReal64(vi_, "", TARVIX_ATTR_ACQUISITION_START_TIME, &start), 0);

    std::vector<ViReal64> wave(static_cast<size_t>(points));
    ViInt32 actual = 0;
    ViReal64 initialX = 1.0, dx = 0.0;
    EXPECT_EQ(TarvixSub_FetchWaveform(vi_, "0", points, wave.data(), &actual, &initialX, &dx), 0)
        << driver_.errorInfo().elaboration;
    EXPECT_EQ(actual, points);
    EXPECT_GT(dx, 0.0);
    EXPECT_NEAR(initialX, start, dx);

    // A clean sine of ten periods: each sample and its two neighbours lie on it (a staircase, where
    // samples repeat the one before, does not), however far the delay moved the record.
    ViReal64 range = 0.0, offset = 0.0;
    ViInt32 bits = 0;
    EXPECT_EQ(TarvixSub_GetAttributeViReal64(vi_, "0", TARVIX_ATTR_VERTICAL_RANGE, &range), 0);
    EXPECT_EQ(TarvixSub_GetAttributeViReal64(vi_, "0", TARVIX_ATTR_VERTICAL_OFFSET, &offset), 0);
    EXPECT_EQ(TarvixSub_GetAttributeViInt32(vi_, "", TARVIX_ATTR_RESOLUTION, &bits), 0);
    const double twiceCosine = 2.0 * std::cos(2.0 * M_PI * 10.0 / points);
    double worst = 0.0;
    for (size_t i = 1; i + 1 < wave.size(); ++i) {
      worst = std::max(worst, std::fabs((wave[i - 1] - offset) + (wave[i + 1] - offset) -
                                        twiceCosine * (wave[i] - offset)));
    }
    // Each sample within one code of the device's resolution.
    EXPECT_LT(worst, 4.0 * std::ldexp(range, -bits));

    const double trigger = -start / dx;  // samples from the first to the trigger
    const auto before = static_cast<long>(std::floor(trigger - 1.0));
    const auto after = static_cast<long>(std::ceil(trigger));
    if (before >= 0 && before < points) {
      EXPECT_LE(wave[static_cast<size_t>(before)], 0.0) << before;
    }
    if (after >= 0 && after < points) {
      EXPECT_GE(wave[static_cast<size_t>(after)], 0.0) << after;
      if (after + 2 < points) {
        EXPECT_GT(wave[static_cast<size_t>(after) + 2], 0.0) << after;
      }
    }
    return start;
  }

  classdriver::ClassDriver driver_;
  ViSession vi_ = 0;
};

TEST_F(SimulatedRecordTest, TheTriggerDelayMovesTheRecordAsTheAcquisitionStartTimeSays) {
  struct Row {
    double rate;
    ViInt32 points;
    double position;  // percent
    double delay;     // seconds
  };
  const Row rows[] = {
      {1e8, 1000, 50.0, 0.0},
      {1e8, 1000, 50.0, 1e-7},
      {1e9, 10000, 10.0, 1e-6},
      // Below one FPGA clock: the whole delay is the residual the posttrigger samples take up.
      {1e9, 2000, 50.0, 4.4e-9},
      {1e8, 1000, 80.0, 3.23e-6},
      // Beyond the pretrigger samples: the trigger lies before the first sample.
      {1e7, 1000, 20.0, 2.5e-5},
      // Millions of the wave's turns: the wave is the one at the trigger, turned.
      {1e9, 1000, 50.0, 1e7},
      {1e9, 2000, 25.0, 1.5e7 + 3.7e-9},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.points << " samples at " << row.rate << " S/s, " << row.position
                                      << " %, delay " << row.delay << " s");
    ASSERT_EQ(TarvixSub_ConfigureHorizontalTiming(vi_, row.rate, row.points, row.position, 1, 1), 0);
    ASSERT_EQ(
        TarvixSub_ConfigureTriggerEdge(vi_, "0", 0.0, TARVIX_VAL_POSITIVE, TARVIX_VAL_DC, 0.0, row.delay), 0);
    const double start = acquireAndCheckTheTrigger(row.points);
    EXPECT_NEAR(start, row.delay - row.position / 100.0 * row.points / row.rate, 1e-12 * (1.0 + row.delay));
  }
}

// The start time read is where the fetched record begins, within one sample, also where the device
// takes a longer record than the points asked for (a sample rate the device rounds down), for every
// reference position; a start time written is read back within one sample.
TEST_F(SimulatedRecordTest, TheStartTimeIsWhereTheRecordBeginsWhateverLengthTheDeviceTakes) {
  const struct {
    const char* what;
    ViStatus (*configure)(ViSession);
    double written;  // NaN: none
  } rows[] = {
      {"7.7 us of 1000 points starting 3 us before the trigger",
       [](ViSession vi) { return TarvixSub_ConfigureAcquisitionRecord(vi, 7.7e-6, 1000, -3e-6); }, -3e-6},
      {"1000 points at 1.3e8 S/s, 50 %",
       [](ViSession vi) { return TarvixSub_ConfigureHorizontalTiming(vi, 1.3e8, 1000, 50.0, 1, 1); }, NAN},
      {"1000 points at 1.3e8 S/s, 100 %",
       [](ViSession vi) { return TarvixSub_ConfigureHorizontalTiming(vi, 1.3e8, 1000, 100.0, 1, 1); }, NAN},
      {"999 points at 3.3e8 S/s, 33.3 %",
       [](ViSession vi) { return TarvixSub_ConfigureHorizontalTiming(vi, 3.3e8, 999, 33.3, 1, 1); }, NAN},
      {"4.1e-5 s of 3000 points, then 2.2e-5 s before the trigger",
       [](ViSession vi) {
         ViStatus status = TarvixSub_ConfigureAcquisitionRecord(vi, 4.1e-5, 3000, 0.0);
         if (status >= 0)
           status = TarvixSub_SetAttributeViReal64(vi, "", TARVIX_ATTR_ACQUISITION_START_TIME, -2.2e-5);
         return status;
       },
       -2.2e-5},
      {"7.7 us of 1000 points starting the whole record before the trigger",
       [](ViSession vi) { return TarvixSub_ConfigureAcquisitionRecord(vi, 7.7e-6, 1000, -7.7e-6); }, -7.7e-6},
  };
  ASSERT_EQ(TarvixSub_ConfigureTriggerEdge(vi_, "0", 0.0, TARVIX_VAL_POSITIVE, TARVIX_VAL_DC, 0.0, 0.0), 0);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_EQ(row.configure(vi_), 0) << driver_.errorInfo().elaboration;
    ViInt64 length = 0, points = 0;
    ASSERT_EQ(TarvixSub_GetAttributeViInt64(vi_, "", TARVIX_ATTR_HORZ_RECORD_LENGTH, &length), 0);
    ASSERT_EQ(TarvixSub_GetAttributeViInt64(vi_, "", TARVIX_ATTR_HORZ_MIN_NUM_PTS, &points), 0);
    EXPECT_GT(length, points);
    const double start = acquireAndCheckTheTrigger(static_cast<ViInt32>(length));
    ViReal64 rate = 0.0;
    ASSERT_EQ(TarvixSub_GetAttributeViReal64(vi_, "", TARVIX_ATTR_HORZ_SAMPLE_RATE, &rate), 0);
    if (!std::isnan(row.written)) {
      EXPECT_NEAR(start, row.written, 1.0 / rate);
    }
  }
}

// What the README says of the simulated trigger: whatever the trigger settings but an immediate
// trigger, the record is there at once, with the trigger in the same place.
TEST_F(SimulatedRecordTest, EveryTriggerButImmediateIsChannel0RisingThroughItsOffset) {
  constexpr ViInt32 kPoints = 1000;
  ASSERT_EQ(TarvixSub_ConfigureHorizontalTiming(vi_, 1e8, kPoints, 30.0, 1, 1), 0);
  ViReal64 range = 0.0;
  ASSERT_EQ(TarvixSub_GetAttributeViReal64(vi_, "0", TARVIX_ATTR_VERTICAL_RANGE, &range), 0);
  const struct {
    const char* what;
    ViStatus (*configure)(ViSession, double range);
  } triggers[] = {
      {"falling edge on channel 1 at 0.1 of the range",
       [](ViSession vi, double r) {
         return TarvixSub_ConfigureTriggerEdge(vi, "1", 0.1 * r, TARVIX_VAL_NEGATIVE, TARVIX_VAL_DC, 0.0,
                                               0.0);
       }},
      {"rising edge beyond the sine's peak",
       [](ViSession vi, double r) {
         return TarvixSub_ConfigureTriggerEdge(vi, "0", 0.48 * r, TARVIX_VAL_POSITIVE, TARVIX_VAL_DC, 0.0,
                                               0.0);
       }},
      {"software trigger never sent",
       [](ViSession vi, double) { return TarvixSub_ConfigureTriggerSoftware(vi, 0.0, 0.0); }},
  };
  for (const auto& trigger : triggers) {
    SCOPED_TRACE(trigger.what);
    ASSERT_EQ(trigger.configure(vi_, range), 0) << driver_.errorInfo().elaboration;
    const double start = acquireAndCheckTheTrigger(kPoints);
    EXPECT_NEAR(start, -300 / 1e8, 1e-12);
  }
}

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

/*
 * Exercises the simulated board MoonriseSimulated through the HardwareInterface it implements. The
 * tests cover fixed status answers, memory-limit arithmetic, channel scaling, and the waveforms it
 * generates when fetched. SimulatedFetch builds one FetchItem for a channel mask, fills byte
 * buffers with a marker first, and rereads them as any sample type. The fixture commits 3 records
 * of 1000 samples with a 100-sample pretrigger before each test, and the positions and trigger
 * times checked below follow from those numbers. Channel 0 carries a sine of ten periods per
 * record and channel 1 a square wave, both subject to committed noise and resolution.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "RaisedError.h"
#include "hardware/MoonriseSimulated.h"
#include "qvsdo/fetch/FetchItem.h"

namespace {

using qv7391API::MoonriseSimulated;
using qvsdo::FetchRelativeTo;

// Peak of the channel 0 sine in int32 codes, as the noise-free test compares it.
constexpr double kAmplitude = 1825361099.95;
// (0x60000000 / 2 - 160) / 2 = (805306368 - 160) / 2 = 402653104 samples, built from the onboard
// memory size that the board reports.
constexpr uint64_t kPerChannel = (0x60000000ull / 2 - 160) / 2;

// One fetch of both channels through the simulated board, into byte buffers of the fetch width.
struct SimulatedFetch {
  SimulatedFetch(qvsdo::FetchDataType type, FetchRelativeTo relativeTo, uint64_t samples,
                 int64_t offset = 0) {
    parameters.dataType = type;
    parameters.relativeTo = relativeTo;
    parameters.numberOfSamples = samples;
    parameters.offset = offset;
    parameters.decimatedSampleRate = 1e6;
  }

  void run(qvsdo::HardwareInterface& board, uint64_t record, uint32_t mask = 0b11) {
    // The buffer size is samples times dataType, so the data type's value serves as the sample
    // width in bytes. The 0xEE fill marks any byte the board leaves unwritten.
    for (auto& channel : bytes) channel.assign(parameters.numberOfSamples * parameters.dataType, 0xEE);
    std::vector<void*> buffers{bytes[0].data(), bytes[1].data()};
    std::vector<qvsdo::WaveformInfo*> infoPointers{&infos[0], &infos[1]};
    // readPointers is passed by address, so read-pointer fetches update positions that tests read
    // back after run returns.
    qvsdo::FetchItem item(record, parameters, &readPointers, mask, buffers, infoPointers, &scaling, nullptr);
    board.fetch(item, 0);
  }

  template <class T>
  std::vector<T> channel(size_t k) const {
    std::vector<T> values(bytes[k].size() / sizeof(T));
    // memcpy reinterprets the bytes as T without aliasing a uint8_t buffer through a T pointer.
    std::memcpy(values.data(), bytes[k].data(), bytes[k].size());
    return values;
  }

  qvsdo::FetchParameters parameters;
  std::vector<qvsdo::ChannelReadPointer> readPointers = std::vector<qvsdo::ChannelReadPointer>(2);
  std::vector<qvsdo::ScalingCoefficients> scaling{{1.0, 0.0}, {1.0, 0.0}};
  std::vector<uint8_t> bytes[2];
  qvsdo::WaveformInfo infos[2];
};

class MoonriseSimulatedTest : public ::testing::Test {
 protected:
  MoonriseSimulatedTest() { board.commitRecords(3, 1000, 100, true, 0b11, 0); }

  MoonriseSimulated board{0};
  // Most calls go through the base reference so the interface dispatches to the simulator.
  // Board-only setters use board directly.
  qvsdo::HardwareInterface& hardware = board;
};

TEST_F(MoonriseSimulatedTest, AnswersStatusQuestionsWithFixedValues) {
  EXPECT_TRUE(hardware.isSimulated());
  EXPECT_TRUE(hardware.isSampleClockLocked());
  EXPECT_TRUE(hardware.isPllLocked());
  EXPECT_TRUE(hardware.isAcquisitionDone());
  EXPECT_FALSE(hardware.isAutoTriggered());
  EXPECT_FALSE(hardware.queryOptionalCapability());
  EXPECT_EQ(hardware.readTemperature(), 25.0);
  EXPECT_EQ(hardware.getNumberOfChannels(), 2u);
  EXPECT_EQ(hardware.getOnboardMemorySize(), 0x60000000u);
  EXPECT_EQ(hardware.getDeviceInfoReport(), "Not Available");
  EXPECT_EQ(hardware.readDatapathCounter(), 0u);
  EXPECT_EQ(hardware.getOverloadedChannels(), 0u);
  EXPECT_EQ(hardware.getSampleClockOffset(), 0.0);
  EXPECT_EQ(hardware.fetchSynchronizationMeasurement(-1), 0.0);
  EXPECT_EQ(hardware.getRecordsDone(), 3u);

  // Every flag starts set, so getDeviceStatus must clear each one.
  qvsdo::DeviceStatusFlags flags{true, true, true, true, 0xFF, true};
  hardware.getDeviceStatus(flags);
  EXPECT_FALSE(flags.clockFault || flags.pllUnlocked || flags.statusFaultA || flags.dcPowerFault ||
               flags.statusFaultB);
  EXPECT_EQ(flags.overloadedChannels, 0u);

  // Starts true to show that the call clears it.
  bool valid = true;
  EXPECT_EQ(hardware.getRecordTriggerTime(1, 100, valid), 0.0);
  EXPECT_FALSE(valid);

  EXPECT_NO_THROW(hardware.sendSoftwareTrigger(4));
  EXPECT_NO_THROW(board.setHighPassFilter(0, 450.0));
  EXPECT_NO_THROW(board.setInterleavingCorrectionEnabled(1, false));
}

TEST_F(MoonriseSimulatedTest, MemoryLimitsDivideThePerChannelMemory) {
  struct Case {
    uint64_t records, pretrigger, samples;
    int32_t channels;
    uint64_t padding, maxSamples, maxRecords;
  };
  const Case cases[] = {
      {4, 100, 1000, 0, 0, kPerChannel / 4, kPerChannel / 1000},
      {10, 0, 1000, 0, 0, 40265310, 402653},
      {10, 0, 900, 2, 100, 40265310, 402653},
      {1, 0, 1000, 1, 0, 2 * kPerChannel, 2 * kPerChannel / 1000},
      // A zero divisor gives 0 for that output.
      {0, 7, 1000, 0, 0, 0, kPerChannel / 1000},
      {4, 0, 0, 0, 0, kPerChannel / 4, 0},
  };
  EXPECT_EQ(kPerChannel, 402653104u);
  // Outputs are preset to 9, so each must be written. Dividing 402653104 by 10 records gives
  // 40265310. For 900 samples plus 100 padding, 1000 per record gives 402653 records. With one
  // channel both limits double, while channel counts 0 and 2 use kPerChannel.
  for (const Case& c : cases) {
    uint64_t out[4] = {9, 9, 9, 9};
    hardware.computeMemoryLimits(c.records, c.pretrigger, c.samples, c.channels, c.padding, out[0], out[1],
                                 out[2], out[3]);
    EXPECT_EQ(out[0], c.maxSamples) << c.records << " records of " << c.samples;
    EXPECT_EQ(out[1], c.maxRecords) << c.records << " records of " << c.samples;
    // The requested record length and pretrigger come back unchanged.
    EXPECT_EQ(out[2], c.samples);
    EXPECT_EQ(out[3], c.pretrigger);
  }
}

TEST_F(MoonriseSimulatedTest, ChannelScalingIsTheCommittedWindowWhateverTheCorrection) {
  for (const bool correction : {true, false}) {
    double halfSpan = 0.0, offset = 9.0;
    // The committed 2.0 window gives a half span of 1.0, and the 0.5 offset passes through whether
    // correction is on or off.
    hardware.computeChannelScaling(0, 50.0, 2.0, 0.5, 0.0, qvsdo::kVerticalCouplingDc, correction, 1.0,
                                   halfSpan, offset);
    EXPECT_EQ(halfSpan, 1.0) << correction;
    EXPECT_EQ(offset, 0.5) << correction;
  }
}

TEST_F(MoonriseSimulatedTest, NoiseIsCentredOnTheSignal) {
  // Channel 1 is a square wave of equal halves, so its mean is the offset; noise must not move it.
  board.commitRecords(1, 100000, 0, true, 0b11, 0);
  hardware.commitChannelVertical(1, 50.0, 2.5, 0.25, 0.0, qvsdo::kVerticalCouplingDc, true, 1.0);
  SimulatedFetch fetch(qvsdo::kFetchDataTypeDouble, qvsdo::kFetchRelativeToStart, 100000);
  // The same record is fetched with noise level 0 and then 0.2, so the two fetches differ only by
  // noise.
  board.commitResolution(0, 0.0);
  // With only channel 1 in the mask, its samples land in the first buffer, which is why channel(0)
  // is read.
  fetch.run(hardware, 0, 0b10);
  const auto clean = fetch.channel<double>(0);
  board.commitResolution(0, 0.2);
  fetch.run(hardware, 0, 0b10);
  const auto noisy = fetch.channel<double>(0);
  double cleanSum = 0.0, noisySum = 0.0, below = 0.0, above = 0.0;
  for (size_t i = 0; i < clean.size(); ++i) {
    cleanSum += clean[i];
    noisySum += noisy[i];
    // Both extremes start at 0 and track the largest negative and positive noise deviations.
    below = std::min(below, noisy[i] - clean[i]);
    above = std::max(above, noisy[i] - clean[i]);
  }
  const double n = static_cast<double>(clean.size());
  // Amplitude of channel 1 in volts: half of 0.85 of full scale on a 2.5 V window.
  const double level = 0.2 * kAmplitude / 2 * 2.5 / 4294967296.0;
  // The noise must not shift the mean by more than a fiftieth of its level, must reach at least
  // 90% of that level each way, and must never exceed it.
  EXPECT_NEAR(noisySum / n, cleanSum / n, level / 50);
  EXPECT_LT(below, -0.9 * level);
  EXPECT_GT(above, 0.9 * level);
  EXPECT_GE(below, -level - 1e-9);
  EXPECT_LE(above, level + 1e-9);
}

TEST_F(MoonriseSimulatedTest, EveryRecordHoldsTheCommittedLengthBeforeAndAfterInitiate) {
  for (int pass = 0; pass < 2; ++pass) {
    // Record 7 lies beyond the 3 committed records yet still reports the full 1000 samples, both
    // before and after initiate.
    for (uint64_t record : {0u, 2u, 7u}) {
      bool available = false;
      EXPECT_EQ(hardware.getAvailableSamples(record, qvsdo::kFetchRelativeToTrigger, -5, available), 1000u);
      EXPECT_TRUE(available);
    }
    hardware.initiateAcquisition();
  }
}

TEST_F(MoonriseSimulatedTest, VerticalCommitsBeyondTheChannelsFail) {
  // Only channels 0 and 1 exist, so channel 2 throws std::out_of_range.
  EXPECT_THROW(hardware.commitChannelVertical(2, 50.0, 1.0, 0.0, 0.0, qvsdo::kVerticalCouplingDc, true, 1.0),
               std::out_of_range);
}

TEST_F(MoonriseSimulatedTest, NoiseFreeSineOfTenPeriodsAndSquareOnTheOddChannel) {
  SimulatedFetch fetch(qvsdo::kFetchDataTypeInt32, qvsdo::kFetchRelativeToTrigger, 1000);
  hardware.initiateAcquisition();
  fetch.run(hardware, 0);
  const double dt = 1e-6;
  // Ten periods over 1000 samples of 1 microsecond gives 10 kHz.
  const double frequency = 10.0 / (1000 * dt);
  const double start = fetch.infos[0].startTimeFromTrigger;
  EXPECT_GE(start, 0.0);
  // The first sample sits within one sample interval after the trigger, and both channels share
  // that time.
  EXPECT_LE(start, dt);
  EXPECT_EQ(fetch.infos[1].startTimeFromTrigger, start);

  const auto sine = fetch.channel<int32_t>(0);
  const auto square = fetch.channel<int32_t>(1);
  const int32_t squareLevel = static_cast<int32_t>(0.96 * kAmplitude / 2);
  int mismatchedSigns = 0;
  for (size_t i = 0; i < sine.size(); ++i) {
    const double s = std::sin(2 * std::numbers::pi * frequency * (i * dt + start));
    // Allows 2 codes for rounding of the generated sine.
    ASSERT_NEAR(sine[i], s * kAmplitude, 2.0) << i;
    ASSERT_EQ(std::abs(square[i]), squareLevel) << i;
    if ((square[i] > 0) != (s > 0)) ++mismatchedSigns;
  }
  EXPECT_LE(mismatchedSigns, 2);
}

TEST_F(MoonriseSimulatedTest, ResolutionKeepsTheHighBitsAndNarrowWidthsTakeTheTopOfTheCode) {
  board.commitResolution(16, 0.3);
  hardware.initiateAcquisition();
  SimulatedFetch wide(qvsdo::kFetchDataTypeInt32, qvsdo::kFetchRelativeToStart, 500);
  wide.run(hardware, 1);
  // Noise is switched off and the wide fetch repeated, so the wide, narrow and byte fetches of
  // record 1 all hold the same noise-free codes.
  board.commitResolution(16, 0.0);
  wide.run(hardware, 1);
  SimulatedFetch narrow(qvsdo::kFetchDataTypeInt16, qvsdo::kFetchRelativeToStart, 500);
  narrow.run(hardware, 1);
  SimulatedFetch bytes(qvsdo::kFetchDataTypeInt8, qvsdo::kFetchRelativeToStart, 500);
  bytes.run(hardware, 1);

  for (size_t k = 0; k < 2; ++k) {
    const auto codes = wide.channel<int32_t>(k);
    const auto tops = narrow.channel<int16_t>(k);
    const auto highBytes = bytes.channel<int8_t>(k);
    for (size_t i = 0; i < codes.size(); ++i) {
      // Resolution 16 zeroes the low 16 bits. The 16-bit fetch holds the top half of the 32-bit
      // code and the 8-bit fetch its top byte. On int32, >> keeps the sign, so negative codes
      // match.
      ASSERT_EQ(codes[i] & 0xFFFF, 0) << i;
      ASSERT_EQ(tops[i], codes[i] >> 16) << i;
      ASSERT_EQ(highBytes[i], codes[i] >> 24) << i;
    }
  }
}

TEST_F(MoonriseSimulatedTest, DoublesStayWithinTheRangeAroundTheOffsetEvenWithNoise) {
  hardware.commitChannelVertical(0, 50.0, 2.0, 0.5, 0.0, qvsdo::kVerticalCouplingDc, true, 1.0);
  hardware.commitChannelVertical(1, 50.0, 2.0, 0.5, 0.0, qvsdo::kVerticalCouplingDc, true, 1.0);
  // Even at noise level 1.0, samples stay within the half span of 1.0 around the 0.5 offset.
  board.commitResolution(0, 1.0);
  SimulatedFetch fetch(qvsdo::kFetchDataTypeDouble, qvsdo::kFetchRelativeToStart, 1000);
  fetch.run(hardware, 0);
  for (size_t k = 0; k < 2; ++k) {
    for (double v : fetch.channel<double>(k)) {
      ASSERT_GE(v, 0.5 - 1.0);
      ASSERT_LE(v, 0.5 + 1.0);
    }
  }
}

TEST_F(MoonriseSimulatedTest, ReadPointerFetchesAreGeneratedRelativeToTheStart) {
  hardware.initiateAcquisition();
  SimulatedFetch start(qvsdo::kFetchDataTypeInt16, qvsdo::kFetchRelativeToStart, 200, 30);
  start.run(hardware, 0);
  SimulatedFetch pointer(qvsdo::kFetchDataTypeInt16, qvsdo::kFetchRelativeToReadPointer, 200, 30);
  pointer.run(hardware, 0);
  // Fresh read pointers make a read-pointer fetch start where a start-relative fetch would, so the
  // samples match.
  EXPECT_EQ(pointer.bytes[0], start.bytes[0]);
  EXPECT_EQ(pointer.bytes[1], start.bytes[1]);
  EXPECT_EQ(pointer.infos[0].startTimeFromTrigger, start.infos[0].startTimeFromTrigger);

  SimulatedFetch pretrigger(qvsdo::kFetchDataTypeInt16, qvsdo::kFetchRelativeToPretrigger, 200, 30);
  pretrigger.run(hardware, 0);
  SimulatedFetch trigger(qvsdo::kFetchDataTypeInt16, qvsdo::kFetchRelativeToTrigger, 200, 30);
  trigger.run(hardware, 0);
  EXPECT_EQ(pretrigger.infos[0].startTimeFromTrigger, start.infos[0].startTimeFromTrigger);
  // The trigger comes 100 pretrigger samples after the start, and the pretrigger-relative fetch
  // starts at the record start.
  EXPECT_NEAR(trigger.infos[0].startTimeFromTrigger - start.infos[0].startTimeFromTrigger, 100 * 1e-6, 1e-15);
  EXPECT_EQ(start.infos[0].sampleInterval, 1e-6);
  EXPECT_EQ(start.infos[1].samplesWritten, 200);
  EXPECT_EQ(start.infos[0].startTime, 0.0);
}

TEST_F(MoonriseSimulatedTest, TheTriggerDelayMovesTheRecordLaterOnTheWave) {
  hardware.initiateAcquisition();
  SimulatedFetch plain(qvsdo::kFetchDataTypeInt32, qvsdo::kFetchRelativeToStart, 1000);
  plain.run(hardware, 0);
  SimulatedFetch delayed(qvsdo::kFetchDataTypeInt32, qvsdo::kFetchRelativeToStart, 1000);
  delayed.parameters.triggerDelay = 50e-6;  // 50 samples
  delayed.run(hardware, 0);
  EXPECT_NEAR(delayed.infos[0].startTimeFromTrigger - plain.infos[0].startTimeFromTrigger, 50e-6, 1e-15);
  EXPECT_EQ(delayed.infos[1].startTimeFromTrigger, delayed.infos[0].startTimeFromTrigger);
  const auto before = plain.channel<int32_t>(0);
  const auto after = delayed.channel<int32_t>(0);
  // The delayed record is the plain one shifted by 50 samples, within 2 codes.
  for (size_t i = 0; i + 50 < before.size(); ++i) ASSERT_NEAR(after[i], before[i + 50], 2.0) << i;
}

TEST_F(MoonriseSimulatedTest, ReadPointerFetchesContinueBehindTheSamplesFetched) {
  hardware.initiateAcquisition();
  SimulatedFetch fetch(qvsdo::kFetchDataTypeInt16, qvsdo::kFetchRelativeToReadPointer, 100);
  // The first fetch covers samples 0..99 and leaves the pointers at 100. The phase is the
  // trigger-relative time of sample 100, where the next fetch begins.
  const double phase = [&] {
    fetch.run(hardware, 0);
    return fetch.infos[0].startTimeFromTrigger + 100 * 1e-6;
  }();
  for (uint64_t expected : {200u, 300u}) {
    fetch.run(hardware, 0);
    // A fetch ending at 200 began at 100, so its start is phase + 0. One ending at 300 began at
    // 200, so it starts 100 microseconds later.
    EXPECT_NEAR(fetch.infos[0].startTimeFromTrigger, phase + (expected - 200) * 1e-6, 1e-15);
    EXPECT_EQ(fetch.readPointers[0].position, expected);
    EXPECT_EQ(fetch.readPointers[1].position, expected);
  }
}

TEST_F(MoonriseSimulatedTest, FetchedPositionIsAbsoluteForEveryKind) {
  struct Case {
    FetchRelativeTo kind;
    int64_t offset;
    uint64_t position;
  };
  const Case cases[] = {
      {qvsdo::kFetchRelativeToStart, 5, 55},
      {qvsdo::kFetchRelativeToPretrigger, 5, 55},
      {qvsdo::kFetchRelativeToTrigger, 5, 155},
      {qvsdo::kFetchRelativeToNow, -200, 850},
  };
  // The reported position is where the fetch ended. Start offset 5 plus 50 samples gives 55.
  // Trigger adds the 100 pretrigger samples for 155. Now counts back from the 1000-sample end, so
  // 800 + 50 gives 850.
  for (const Case& c : cases) {
    SimulatedFetch fetch(qvsdo::kFetchDataTypeInt16, c.kind, 50, c.offset);
    fetch.run(hardware, 1);
    EXPECT_EQ(fetch.readPointers[0].record, 1u) << c.kind;
    EXPECT_EQ(fetch.readPointers[0].position, c.position) << c.kind;
  }
}

TEST_F(MoonriseSimulatedTest, EveryRecordKeepsItsPhaseUntilInitiateDrawsAgain) {
  for (const auto type : {qvsdo::kTriggerTypeEdge, qvsdo::kTriggerTypeImmediate}) {
    SCOPED_TRACE(type);
    hardware.commitReferenceTrigger(0, type, 0, 0, false, 1, 0, 0, 0, qvsdo::kTriggerCouplingDc);
    hardware.initiateAcquisition();
    SimulatedFetch fetch(qvsdo::kFetchDataTypeInt16, qvsdo::kFetchRelativeToTrigger, 300);
    fetch.run(hardware, 0);
    const auto first = fetch.bytes[0];
    const double phase = fetch.infos[0].startTimeFromTrigger;
    fetch.run(hardware, 0);
    EXPECT_EQ(fetch.bytes[0], first);
    EXPECT_EQ(fetch.infos[0].startTimeFromTrigger, phase);

    // Record 1 has its own phase, and fetching it must not disturb record 0's phase.
    fetch.run(hardware, 1);
    EXPECT_NE(fetch.infos[0].startTimeFromTrigger, phase);
    fetch.run(hardware, 0);
    EXPECT_EQ(fetch.bytes[0], first) << "another record fetched between";
    EXPECT_EQ(fetch.infos[0].startTimeFromTrigger, phase);

    // A new initiate draws fresh phases, so record 0 changes.
    hardware.initiateAcquisition();
    fetch.run(hardware, 0);
    EXPECT_NE(fetch.infos[0].startTimeFromTrigger, phase);
  }
}

TEST(MoonriseSimulatedGenerator, SameSeedGivesTheSameBytesWhateverRandDoes) {
  std::vector<uint8_t> results[2][2];
  for (int device = 0; device < 2; ++device) {
    MoonriseSimulated board(0);
    board.seedGenerator(42);
    board.commitRecords(2, 800, 10, true, 0b11, 0);
    board.commitResolution(14, 0.5);
    board.commitReferenceTrigger(0, qvsdo::kTriggerTypeImmediate, 0, 0, false, 1, 0, 0, 0,
                                 qvsdo::kTriggerCouplingDc);
    board.initiateAcquisition();
    // The global rand state differs between the two boards, yet the bytes must match, so the
    // board's generator does not draw from std::rand.
    std::srand(static_cast<unsigned>(device + 1));
    for (int i = 0; i < 5 * device; ++i) (void)std::rand();
    SimulatedFetch fetch(qvsdo::kFetchDataTypeInt32, qvsdo::kFetchRelativeToStart, 800);
    fetch.run(board, 1);
    results[device][0] = fetch.bytes[0];
    results[device][1] = fetch.bytes[1];
  }
  EXPECT_EQ(results[0][0], results[1][0]);
  EXPECT_EQ(results[0][1], results[1][1]);
}

TEST_F(MoonriseSimulatedTest, ItemsWithoutBuffersForTheirChannelsAreRefused) {
  SimulatedFetch fetch(qvsdo::kFetchDataTypeInt16, qvsdo::kFetchRelativeToStart, 10);
  std::vector<qvsdo::WaveformInfo*> infos;
  int16_t one[10];
  // The cases give no buffers, one buffer for two channels, and a null second buffer. Each is
  // refused with code -52005.
  const std::vector<std::vector<void*>> bufferSets{{}, {one}, {one, nullptr}};
  for (const auto& buffers : bufferSets) {
    qvsdo::FetchItem item(0, fetch.parameters, &fetch.readPointers, 0b11, buffers, infos, nullptr, nullptr);
    const qvtest::RaisedError error = qvtest::raised([&] { hardware.fetch(item, 0); });
    EXPECT_EQ(error.code, -52005) << buffers.size();
    EXPECT_EQ(error.file, "qvsdo/session/SimulatedDevice");
  }
  // A channel the device does not have.
  std::vector<void*> buffers{one};
  // Mask 0b100 names channel 2, which the two-channel board lacks, so fetch throws
  // std::out_of_range.
  qvsdo::FetchItem item(0, fetch.parameters, &fetch.readPointers, 0b100, buffers, infos, nullptr, nullptr);
  EXPECT_THROW(hardware.fetch(item, 0), std::out_of_range);
}

}  // namespace

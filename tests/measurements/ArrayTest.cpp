/*
 * Tests the array measurements of qvmeas through test::Channel, which fills a record given a
 * sample interval and an optional initial x. array(id, size) returns a status, values and an axis,
 * scalar reads one value, and fetchArray with size 0 and a null buffer asks only for the length.
 * Settings are written into lib->settings right before a fetch. Steps added with addProcessing
 * transform the record, and id 4000 or a scalar then reads the result. The cases cover spectrum
 * lengths, FFT peaks and decibels, calculus, FIR and IIR filters, two-channel arithmetic,
 * averaging across records, interpolation, chains, and the statuses for lengths that settings
 * cannot give.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Channel.h"
#include "measurements/analysis/Spectrum.h"

namespace qvmeas {
namespace {

using test::Channel;

constexpr double kPi = 3.141592653589793;
// A 1 µs interval gives a 1 MHz sampling rate, so half the rate is 500 kHz.
constexpr double kDt = 1e-6;

// Whole cycles over n samples, plus a 0.1 offset. For example, n = 1000 and cycles = 40 put
// exactly 40 periods in the record.
std::vector<double> sine(size_t n, double cycles, double amplitude = 1.0) {
  std::vector<double> x(n);
  for (size_t i = 0; i < n; ++i) x[i] = amplitude * std::sin(2 * kPi * cycles * i / n) + 0.1;
  return x;
}

uint32_t reportedLength(Channel& ch, int32_t id) {
  uint32_t count = 0;
  double x0, dx;
  // A size query: buffer size 0 and a null buffer. Only the count is returned, and x0 and dx are
  // ignored.
  EXPECT_EQ(ch.lib->fetchArray(id, 0, nullptr, &count, &x0, &dx), 0u);
  return count;
}

TEST(ArrayMeasurements, SpectrumLengthsAndPhases) {
  // Bins are half the next power of two at or above n: 1000 pads to 1024 and gives 512, 17 pads to
  // 32 and gives 16, and 2 gives 1.
  const std::pair<size_t, uint32_t> lengths[] = {{1000, 512}, {1024, 512}, {16, 8}, {17, 16}, {2, 1}};
  for (auto [n, bins] : lengths) {
    Channel ch;
    ch.fill(sine(n, 3), kDt);
    EXPECT_EQ(reportedLength(ch, 4003), bins) << n;
    EXPECT_EQ(ch.array(4003, 4096).values.size(), bins) << n;
  }
  Channel one;
  one.fill({1.0}, kDt);
  // A single sample has no spectrum, and amplitude and phase both answer 49.
  EXPECT_EQ(one.array(4003, 4).status, 49u);
  EXPECT_EQ(one.array(4002, 4).status, 49u);

  // 1000 samples padded with zeros to 1024, scaled by the 1000 real ones.
  Channel ch;
  const auto x = sine(1000, 40);
  ch.fill(x, kDt);
  std::vector<double> padded(1024, 0.0), amp(512), phase(512);
  std::copy(x.begin(), x.end(), padded.begin());
  double df = 0;
  // The channel's output must equal this direct call bit for bit: 1024 padded points with 1000
  // real samples. The phase axis steps by df, and the amplitude axis starts at 0 Hz.
  ASSERT_EQ(ampPhaseSpectrum(padded.data(), 1024, 1000, 0, kDt, amp.data(), phase.data(), &df), 0);
  const auto a = ch.array(4003, 512);
  const auto p = ch.array(4002, 512);
  EXPECT_EQ(a.values, amp);
  EXPECT_EQ(p.values, phase);
  EXPECT_EQ(p.xIncrement, df);
  EXPECT_EQ(a.initialX, 0.0);
}

TEST(ArrayMeasurements, FftFrequencyAndDecibels) {
  Channel ch;
  ch.fill(sine(1024, 64, 2.0), kDt);
  double f = 0, amplitude = 0;
  ASSERT_EQ(ch.scalar(1008, &f), 0u);
  // Cycle 64 of 1024 samples at 1 µs is 64 / 1.024 ms = 62500 Hz. The amplitude 2 reads back as
  // its RMS value, 2/√2.
  EXPECT_DOUBLE_EQ(f, 64 / (1024 * kDt));
  ASSERT_EQ(ch.scalar(1009, &amplitude), 0u);
  EXPECT_NEAR(amplitude, 2.0 / std::sqrt(2.0), 1e-12);
  // Decibels are taken against the peak: bin 64 reads 0 dB, and no bin lies above it.
  const auto db = ch.array(4019, 512);
  ASSERT_EQ(db.status, 0u);
  EXPECT_NEAR(db.values[64], 0.0, 1e-12);
  for (double v : db.values) EXPECT_LE(v, 1e-12);

  // An impulse has equal amplitudes in every bin: the earliest above bin 0 wins.
  std::vector<double> impulse(64, 0.0);
  impulse[0] = 1.0;
  ch.fill(impulse, kDt);
  ASSERT_EQ(ch.scalar(1008, &f), 0u);
  // The flat spectrum makes bin 1 the winner, at 1/(64 µs) = 15625 Hz.
  EXPECT_DOUBLE_EQ(f, 1 / (64 * kDt));

  ch.fill({1.0, 2.0, 3.0, 4.0}, kDt);  // two bins
  // Four samples give two bins, which is too few for 1008, so the status is 49.
  EXPECT_EQ(ch.scalar(1008, &f), 49u);
  ch.fill(std::vector<double>(64, 0.0), kDt);
  // An all-zero record has no nonzero peak to refer the decibels to, and the status is 26.
  EXPECT_EQ(ch.array(4019, 32).status, 26u);
}

TEST(ArrayMeasurements, CalculusShortensByTwo) {
  Channel ch;
  ch.fill({0.0, 1.0, 4.0, 9.0, 16.0}, 0.5, 10.0);
  const auto d = ch.array(4007, 8);
  ASSERT_EQ(d.status, 0u);
  // Central differences at spacing 0.5: (4-0)/1 = 4, (9-1)/1 = 8 and (16-4)/1 = 12. The axis
  // starts at the first interior point, 10 + 0.5.
  EXPECT_EQ(d.values, (std::vector<double>{4.0, 8.0, 12.0}));
  EXPECT_EQ(d.initialX, 10.5);
  const auto integral = ch.array(4006, 8);
  ASSERT_EQ(integral.status, 0u);
  EXPECT_EQ(integral.values.size(), 3u);
  EXPECT_EQ(integral.initialX, 10.5);
  // The first value is (x0 + 4·x1 + x2)·0.5/6 = 8·0.5/6.
  EXPECT_DOUBLE_EQ(integral.values[0], (0.0 + 4.0 + 4.0) * 0.5 / 6);

  // Fewer than three samples have no interior.
  ch.fill({1.0, 2.0}, 0.5);
  EXPECT_EQ(reportedLength(ch, 4007), 0u);
  // With two samples there is no interior point, so the length is 0 and both calculus ids answer
  // 7.
  EXPECT_EQ(ch.array(4007, 4).status, 7u);
  EXPECT_EQ(ch.array(4006, 4).status, 7u);
}

TEST(ArrayMeasurements, FirLengthsWindowsAndImpulse) {
  Channel ch;
  const auto x = sine(1000, 30);
  ch.fill(x, kDt, 0.0);
  const auto plain = ch.array(4021, 1000);
  ASSERT_EQ(plain.status, 0u);
  // The default filter drops taps - 1 = 24 samples: 1000 becomes 976, and the axis starts 24 µs
  // later.
  EXPECT_EQ(plain.values.size(), 976u);
  EXPECT_DOUBLE_EQ(plain.initialX, 24 * kDt);

  // Each accepted window changes the output. Codes 1, 408 and 425 are refused with 45.
  for (int32_t window : {409, 410, 420, 423, 424}) {
    ch.lib->settings.firWindow = window;
    const auto w = ch.array(4021, 1000);
    ASSERT_EQ(w.status, 0u) << window;
    EXPECT_NE(w.values, plain.values) << window;
  }
  for (int32_t window : {1, 408, 425}) {
    ch.lib->settings.firWindow = window;
    EXPECT_EQ(ch.array(4021, 1000).status, 45u) << window;
  }
  ch.lib->settings.firWindow = 0;
  // 1001 taps on 1000 samples is refused with 7, and the size query reports 0.
  ch.lib->settings.filterTaps = 1001;
  EXPECT_EQ(ch.array(4021, 1000).status, 7u);
  EXPECT_EQ(reportedLength(ch, 4021), 0u);
  ch.lib->settings.filterTaps = 25;

  // After an impulse step (unit sampling) the output keeps the start of the convolution: the taps.
  ch.lib->settings.filterCutoffFreq = 0.1;
  ch.fill(std::vector<double>(100, 0.0), kDt);
  ASSERT_EQ(ch.lib->addProcessing(4027), 0u);
  const auto response = ch.array(4021, 100);
  ASSERT_EQ(response.status, 0u);
  const double wc = 2 * kPi * 0.1;
  // With cutoff 0.1, the centre tap (index 12 of 25) is 2·0.1 = 0.2. Tap 0 is sin(wc·-12)/(π·-12),
  // so no window shapes the taps.
  EXPECT_NEAR(response.values[12], wc / kPi, 1e-12);
  EXPECT_NEAR(response.values[0], std::sin(wc * -12) / (kPi * -12), 1e-12);
  // And so for the rest of the engine's life, with the chain gone.
  ch.lib->engine.clearProcessing();
  ch.lib->settings.filterCutoffFreq = 500000;
  ch.fill(x, kDt, 0.0);
  const auto after = ch.array(4021, 1000);
  ASSERT_EQ(after.status, 0u);
  // After the chain is cleared the length is still 976. values[24] now equals the earlier
  // values[0], so the output begins 24 samples earlier in the convolution.
  EXPECT_EQ(after.values[24], plain.values[0]);
  EXPECT_EQ(after.values.size(), 976u);
}

TEST(ArrayMeasurements, IirFiltersDropTheTransient) {
  Channel ch;
  const auto x = sine(1000, 30);
  ch.fill(x, kDt, 1.0);
  ch.lib->settings.filterTransientPercent = 20;
  ch.lib->settings.filterCutoffFreq = 100000;
  for (int32_t id : {4017, 4018, 4022}) {
    const auto y = ch.array(id, 1000);
    ASSERT_EQ(y.status, 0u) << id;
    // A 20 % transient on 1000 samples drops the first 200, leaving 800 samples that start at 1.0
    // + 200 µs.
    EXPECT_EQ(y.values.size(), 800u) << id;
    EXPECT_DOUBLE_EQ(y.initialX, 1.0 + 200 * kDt) << id;
  }
  ch.lib->settings.filterCutoffFreq = 600000;  // above half the sampling rate
  // A 600 kHz cutoff is above the 500 kHz half rate and is refused with 33. For 4018, a ripple of
  // 0 is refused with 34.
  EXPECT_EQ(ch.array(4017, 1000).status, 33u);
  EXPECT_EQ(ch.array(4022, 1000).status, 33u);
  ch.lib->settings.filterCutoffFreq = 100000;
  ch.lib->settings.filterRipple = 0;
  EXPECT_EQ(ch.array(4018, 1000).status, 34u);
}

TEST(ArrayMeasurements, ChannelOperations) {
  Channel a, b;
  a.lib->settings.otherChannel = b.lib.get();
  a.fill({1.0, 2.0, 3.0, 4.0}, kDt);
  b.fill({2.0, 0.0, -1.0}, kDt);
  // b is one sample shorter, so a's last element pairs with 0: 4·0 = 0, 3 + 0 and 4 - 0. A
  // division by zero yields the largest double, as in 2/0 and 4/0.
  const std::pair<int32_t, std::vector<double>> cases[] = {
      {4012, {2.0, 0.0, -3.0, 0.0}},
      {4013, {3.0, 2.0, 2.0, 4.0}},
      {4014, {-1.0, 2.0, 4.0, 4.0}},
      {4015, {0.5, std::numeric_limits<double>::max(), -3.0, std::numeric_limits<double>::max()}},
  };
  for (const auto& [id, expected] : cases) {
    const auto r = a.array(id, 4);
    ASSERT_EQ(r.status, 0u) << id;
    EXPECT_EQ(r.values, expected) << id;
  }
  a.lib->settings.otherChannel = a.lib.get();
  // Pointing otherChannel at the channel itself is refused with 46 for all four operations.
  for (int32_t id : {4012, 4013, 4014, 4015}) EXPECT_EQ(a.array(id, 4).status, 46u) << id;
}

TEST(ArrayMeasurements, ArrayAverageAcrossRecords) {
  Channel ch;
  ch.fill({1.0, 2.0, 3.0}, kDt);
  ASSERT_EQ(ch.array(4016, 3).status, 0u);
  ch.fill({3.0, 4.0, 5.0, 100.0}, kDt);  // longer: only the first three count
  // Element-wise running mean: (1+3)/2 = 2, (2+4)/2 = 3 and (3+5)/2 = 4. The 100 lies past the
  // first record's length and is ignored.
  EXPECT_EQ(ch.array(4016, 4).values, (std::vector<double>{2.0, 3.0, 4.0}));
  ch.fill({5.0}, kDt);  // shorter: the rest keep their averages
  // The single 5 updates only element 0, giving (1+3+5)/3 = 3. Elements 1 and 2 keep 3 and 4.
  EXPECT_EQ(ch.array(4016, 4).values, (std::vector<double>{3.0, 3.0, 4.0}));
  double k = 0;
  ASSERT_EQ(ch.scalar(4016, &k), 0u);
  EXPECT_EQ(k, 3.0);

  // clearStats restarts the average, so the next record is returned as it is.
  ASSERT_EQ(ch.lib->engine.clearStats(4016), 0u);
  ch.fill({7.0, 8.0}, kDt);
  EXPECT_EQ(ch.array(4016, 4).values, (std::vector<double>{7.0, 8.0}));
}

TEST(ArrayMeasurements, InterpolationLengthAndWindow) {
  Channel ch;
  std::vector<double> x{0.0, 1.0, 4.0, 9.0, 16.0};
  ch.lib->settings.polyInterpolationOrder = 2;
  ch.lib->settings.interpolationSamplingFactor = 2.5;
  ch.fill(x, 1.0);
  const auto r = ch.array(4011, 100);
  ASSERT_EQ(r.status, 0u);
  // Five samples times 2.5 is 12.5, truncated to 12 points. With order 2, each point fits a
  // parabola to three samples of t².
  EXPECT_EQ(r.values.size(), 12u);  // integer part of 5 x 2.5
  // A parabola through parabola samples is exact.
  for (size_t i = 0; i < r.values.size(); ++i) {
    const double t = r.initialX + i * r.xIncrement;
    EXPECT_NEAR(r.values[i], t * t, 1e-12) << i;
  }
  ch.lib->settings.polyInterpolationOrder = 5;  // a window of six points on five samples
  // Order 5 needs six points but the record has five, so the status is 21.
  EXPECT_EQ(ch.array(4011, 100).status, 21u);
}

TEST(ArrayMeasurements, ChainStepsFeedTheNext) {
  Channel ch;
  const auto x = sine(1000, 5);
  ch.fill(x, kDt);
  ch.lib->settings.filterTransientPercent = 10;
  // The steps run in the order they were added: filter first, then the derivative.
  ASSERT_EQ(ch.lib->addProcessing(4017), 0u);
  ASSERT_EQ(ch.lib->addProcessing(4007), 0u);
  Channel direct;
  direct.fill(x, kDt);
  direct.lib->settings.filterTransientPercent = 10;
  // The same two steps are done by hand: filter, then refill with the filtered values and their
  // start x, then take the derivative. The chain's output must match this exactly.
  const auto filtered = direct.array(4017, 1000);
  direct.fill(filtered.values, kDt, filtered.initialX);
  const auto expected = direct.array(4007, 1000);
  const auto processed = ch.array(4000, 1000);
  ASSERT_EQ(processed.status, 0u);
  EXPECT_EQ(processed.values, expected.values);
  double avg = 0, expectedAvg = 0;
  // Scalar 10 on a chained channel measures the processed record, so it equals the same scalar
  // taken on the hand-made result.
  ASSERT_EQ(ch.scalar(10, &avg), 0u);
  direct.fill(expected.values, kDt);
  ASSERT_EQ(direct.scalar(10, &expectedAvg), 0u);
  EXPECT_EQ(avg, expectedAvg);

  // A failing step ends the chain: the record keeps the last completed step's result.
  Channel failing;
  failing.fill({1.0, 2.0, 3.0}, kDt);
  failing.lib->settings.arrayGain = 2.0;
  // The gain step doubles {1, 2, 3}. The 25-tap filter then fails with 7, and the record keeps the
  // doubled values.
  ASSERT_EQ(failing.lib->addProcessing(4026), 0u);
  ASSERT_EQ(failing.lib->addProcessing(4021), 0u);  // 25 taps on 3 samples
  EXPECT_EQ(failing.array(4000, 3).status, 7u);
  EXPECT_EQ(failing.record(), (std::vector<double>{2.0, 4.0, 6.0}));
}

// A setting that leaves no length fitting 32 bits is refused with its own status, never converted:
// in the fetch, in its size query, and in a chain step that keeps it.
TEST(ArrayMeasurements, LengthsFromSettingsThatDoNotFit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Channel ch;
  ch.fill(sine(1000, 5), kDt);
  ch.lib->settings.filterTransientPercent = nan;
  // A NaN transient percent leaves no length, so the status is 43.
  EXPECT_EQ(ch.array(4017, 1000).status, 43u);
  ch.lib->settings.filterTransientPercent = 20;
  // 1000 samples times 1e7 is 1e10 points, more than 32 bits can count. The fetch answers 42, and
  // so does the size query, which also sets the count to 0.
  ch.lib->settings.interpolationSamplingFactor = 1e7;  // 1e10 points
  EXPECT_EQ(ch.array(4011, 1000).status, 42u);
  uint32_t count = 7;
  double x0 = 0, dx = 0;
  EXPECT_EQ(ch.lib->fetchArray(4011, 0, nullptr, &count, &x0, &dx), 42u);
  EXPECT_EQ(count, 0u);

  struct Step {
    int32_t id;
    void (*set)(measSettings&);
    uint32_t status;
  };
  // Each row sets a bad value before addProcessing, because the step captures the settings at that
  // moment. A transient over 100 % and a negative factor fail the same way as NaN and the oversize
  // factor.
  const Step steps[] = {
      {4017, [](measSettings& s) { s.filterTransientPercent = std::numeric_limits<double>::quiet_NaN(); }, 43},
      {4017, [](measSettings& s) { s.filterTransientPercent = 150; }, 43},
      {4011, [](measSettings& s) { s.interpolationSamplingFactor = 1e7; }, 42},
      {4011, [](measSettings& s) { s.interpolationSamplingFactor = -2; }, 42},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.id);
    Channel chained;
    chained.fill(sine(1000, 5), kDt);
    measSettings saved = chained.lib->settings;
    step.set(chained.lib->settings);
    ASSERT_EQ(chained.lib->addProcessing(step.id), 0u);
    chained.lib->settings = saved;  // valid now; the step keeps its snapshot
    // Restoring valid settings does not change the kept snapshot. Both the chain fetch and a
    // scalar read of the processed record answer the step's status.
    EXPECT_EQ(chained.array(4000, 1000).status, step.status);
    double mean = 0;
    EXPECT_EQ(chained.scalar(10, &mean), step.status);
  }
}

// Only an array measured answers an axis: a size query (which measures nothing) and a failed call
// answer 0 for the initial x and the increment, whatever the channel computed before.
TEST(ArrayMeasurements, ASizeQueryAndAFailedCallAnswerNoAxis) {
  struct Row {
    const char* what;
    std::vector<double> record;
    // Computed first: leaves its axis in the engine's output.
    int32_t computed;
    int32_t asked;
    uint32_t size;
    void (*set)(measSettings&);
    uint32_t status;
    uint32_t count;
  };
  // A no-op setter for rows that change nothing before the asked call.
  const auto keep = [](measSettings&) {};
  const Row rows[] = {
      {"a size query after the last acquisition's histogram", sine(1000, 5), 4001, 4000, 0, keep, 0, 1000},
      {"a size query after the derivative", sine(1000, 5), 4007, 4026, 0, keep, 0, 1000},
      {"a size query that fails", sine(1000, 5), 4001, 4011, 0,
       [](measSettings& s) { s.interpolationSamplingFactor = 1e7; }, 42, 0},
      {"a call whose computation fails", {0.0, 1.0, 2.0, 3.0, 4.0}, 4001, 4021, 8, keep, 7, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Channel ch;
    ch.fill(row.record, kDt, 0.5);
    // Computed first with a large buffer, so the engine holds a nonzero axis from this call.
    const auto computed = ch.array(row.computed, 2000);
    ASSERT_EQ(computed.status, 0u);
    ASSERT_NE(computed.xIncrement, 0.0);
    row.set(ch.lib->settings);
    std::vector<double> buffer(row.size);
    uint32_t count = 99;
    // x0 and dx start at -1, so a zero proves the call wrote them.
    double x0 = -1.0, dx = -1.0;
    // A size of 0 passes a null buffer and makes the call a size query. The last row gives the
    // filter 8 slots on 5 samples, which fails with 7.
    EXPECT_EQ(
        ch.lib->fetchArray(row.asked, row.size, row.size != 0 ? buffer.data() : nullptr, &count, &x0, &dx),
        row.status);
    EXPECT_EQ(count, row.count);
    EXPECT_EQ(x0, 0.0);
    EXPECT_EQ(dx, 0.0);
  }
}

}  // namespace
}  // namespace qvmeas

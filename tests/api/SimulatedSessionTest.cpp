// A simulated session through the exports: what its board accepts and how its binary and scaled
// fetches agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ApiRig.h"
#include "qvsdo/ScopeValueTypes.h"
#include "qvsdo/fetch/WaveformInfo.h"

namespace apitest {
namespace {

using qvtest::StatusHolder;

constexpr int32_t kVerticalOffset = 1250002;
constexpr int32_t kTriggerType = 1250012;
constexpr int32_t kSimulatedNoise = 1100124;
constexpr int32_t kFetchRelativeTo = 1150077;
constexpr int32_t kFetchSamples = 1150500;
constexpr int32_t kFetchChannel = 1150501;
constexpr int32_t kFetchDataType = 1150502;
constexpr int64_t kSamples = 1000;

// Both channels of the one record, fetched from its start in `dataType`.
template <class T>
int32_t fetchBoth(uint64_t handle, int32_t dataType, std::vector<std::vector<T>>& data,
                  std::vector<TarvixSDI_WaveformInfo>& infos, StatusHolder& status) {
  data.assign(2, std::vector<T>(kSamples));
  infos.assign(2, TarvixSDI_WaveformInfo{});
  void* buffers[] = {data[0].data(), data[1].data()};
  TarvixSDI_WaveformInfo* records[] = {&infos[0], &infos[1]};
  const int32_t set = TarvixSDI_SetAttributeInt32(handle, "", kFetchDataType, dataType, &status.status);
  if (set != 0) return set;
  return TarvixSDI_Fetch(handle, 5.0, buffers, records, &status.status);
}

class SimulatedSession : public ::testing::Test {
 protected:
  void SetUp() override {
    openSimulated(opened_, "SimulatedSessionTest");
    StatusHolder status;
    for (const char* channel : {"0", "1"}) {
      ASSERT_EQ(TarvixSDI_SetAttributeBoolean(handle(), channel, kFetchChannel, 1, &status.status), 0)
          << status.json();
    }
    ASSERT_EQ(TarvixSDI_SetAttributeInt64(handle(), "", kFetchSamples, kSamples, &status.status), 0);
    ASSERT_EQ(TarvixSDI_SetAttributeInt32(handle(), "", kFetchRelativeTo, qvsdo::kFetchRelativeToStart,
                                          &status.status),
              0);
  }
  uint64_t handle() const { return opened_.handle; }

  Opened opened_;
};

// Every level whose samples would not all be finite numbers: NaN, infinite, or finite but so large
// that the noise overflows (such a level once gave a flat record of code 0, with success). The
// largest levels that still give finite samples are taken, and their samples are finite volts.
TEST_F(SimulatedSession, ANoiseLevelWhoseSamplesWouldNotBeFiniteIsRefusedByTheCommitUntilReset) {
  const struct {
    double level;
    const char* text;  // as the description gives it; null for a level that is taken
  } cases[] = {{std::numeric_limits<double>::quiet_NaN(), "NaN"},
               {std::numeric_limits<double>::infinity(), "Infinity"},
               {-std::numeric_limits<double>::infinity(), "-Infinity"},
               {5e298, "50.000000e297"},
               {-1e299, "-100.000000e297"},
               {std::numeric_limits<double>::max(), "179.769313e306"},
               {4.9e298, nullptr},
               {-4.9e298, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    StatusHolder status;
    ASSERT_EQ(TarvixSDI_SetAttributeDouble(handle(), "", kSimulatedNoise, c.level, &status.status), 0);
    if (c.text == nullptr) {
      ASSERT_EQ(TarvixSDI_Commit(handle(), &status.status), 0) << status.json();
      ASSERT_EQ(TarvixSDI_Initiate(handle(), &status.status), 0) << status.json();
      std::vector<std::vector<double>> volts;
      std::vector<TarvixSDI_WaveformInfo> infos;
      ASSERT_EQ(fetchBoth(handle(), qvsdo::kFetchDataTypeDouble, volts, infos, status), 0) << status.json();
      for (const std::vector<double>& channel : volts) {
        EXPECT_TRUE(std::all_of(channel.begin(), channel.end(), [](double v) { return std::isfinite(v); }));
      }
      continue;
    }
    EXPECT_EQ(TarvixSDI_Commit(handle(), &status.status), kInvalidValue);
    // The description names the attribute and the value refused.
    const std::string json = status.json();
    EXPECT_NE(json.find("\"usage\":\"kUsageTypeAttributeIdentifier\",\"value\":1100124"), std::string::npos)
        << json;
    EXPECT_NE(json.find(std::string("\"usage\":\"kUsageTypeInvalidValue\",\"value\":\"") + c.text + "\""),
              std::string::npos)
        << json;
  }
  StatusHolder status;
  ASSERT_EQ(TarvixSDI_ResetAttribute(handle(), "", kSimulatedNoise, &status.status), 0);
  ASSERT_EQ(TarvixSDI_Commit(handle(), &status.status), 0) << status.json();
  ASSERT_EQ(TarvixSDI_Initiate(handle(), &status.status), 0) << status.json();
  std::vector<std::vector<double>> volts;
  std::vector<TarvixSDI_WaveformInfo> infos;
  ASSERT_EQ(fetchBoth(handle(), qvsdo::kFetchDataTypeDouble, volts, infos, status), 0) << status.json();
  EXPECT_EQ(infos[0].samplesWritten, kSamples);
  // A waveform again, not the flat line a refused level gave.
  EXPECT_NE(*std::max_element(volts[0].begin(), volts[0].end()),
            *std::min_element(volts[0].begin(), volts[0].end()));
}

// A session whose commit was refused, alone or before a commit that succeeds, closes whole: under
// the leak checker, anything of it left behind fails the program.
TEST(SimulatedSessionClose, ASessionWhoseCommitWasRefusedIsFreedByTheClose) {
  for (const bool commitAgain : {false, true}) {
    SCOPED_TRACE(commitAgain ? "refused, then committed" : "refused");
    StatusHolder status;
    uint64_t handle = 0;
    ASSERT_EQ(TarvixSDI_OpenSimulatedSession("SimulatedSessionClose", 0, &handle, &status.status), 0)
        << status.json();
    ASSERT_EQ(TarvixSDI_SetAttributeDouble(handle, "", kSimulatedNoise,
                                           std::numeric_limits<double>::quiet_NaN(), &status.status),
              0);
    StatusHolder refused;
    EXPECT_EQ(TarvixSDI_Commit(handle, &refused.status), kInvalidValue);
    if (commitAgain) {
      ASSERT_EQ(TarvixSDI_SetAttributeDouble(handle, "", kSimulatedNoise, 0.1, &status.status), 0);
      EXPECT_EQ(TarvixSDI_Commit(handle, &status.status), 0) << status.json();
    }
    EXPECT_EQ(TarvixSDI_CloseSession(handle, &status.status), 0) << status.json();
  }
}

// The one record read twice, as codes of each width and as volts: codes times the reported gain plus
// the reported offset give the volts within one code.
TEST_F(SimulatedSession, BinarySamplesTimesGainPlusOffsetAreTheScaledSamples) {
  StatusHolder status;
  ASSERT_EQ(TarvixSDI_SetAttributeDouble(handle(), "", kSimulatedNoise, 0.0, &status.status), 0);
  ASSERT_EQ(
      TarvixSDI_SetAttributeInt32(handle(), "", kTriggerType, qvsdo::kTriggerTypeSoftware, &status.status),
      0);
  ASSERT_EQ(TarvixSDI_SetAttributeDouble(handle(), "0", kVerticalRange, 2.5, &status.status), 0);
  ASSERT_EQ(TarvixSDI_SetAttributeDouble(handle(), "1", kVerticalRange, 10.0, &status.status), 0);
  ASSERT_EQ(TarvixSDI_SetAttributeDouble(handle(), "1", kVerticalOffset, 1.5, &status.status), 0);
  ASSERT_EQ(TarvixSDI_Commit(handle(), &status.status), 0) << status.json();
  ASSERT_EQ(TarvixSDI_Initiate(handle(), &status.status), 0) << status.json();

  std::vector<std::vector<double>> volts;
  std::vector<TarvixSDI_WaveformInfo> scaled;
  ASSERT_EQ(fetchBoth(handle(), qvsdo::kFetchDataTypeDouble, volts, scaled, status), 0) << status.json();

  const auto compare = [&](const auto& codes, const std::vector<TarvixSDI_WaveformInfo>& infos) {
    for (size_t channel = 0; channel < 2; ++channel) {
      SCOPED_TRACE(channel);
      const TarvixSDI_WaveformInfo& info = infos[channel];
      ASSERT_EQ(info.samplesWritten, kSamples);
      ASSERT_GT(info.gain, 0.0);
      size_t off = 0;
      for (size_t i = 0; i < static_cast<size_t>(kSamples); ++i) {
        const double fromCodes = static_cast<double>(codes[channel][i]) * info.gain + info.offset;
        if (std::fabs(fromCodes - volts[channel][i]) > info.gain) ++off;
      }
      EXPECT_EQ(off, 0u) << "gain " << info.gain << " offset " << info.offset << "; sample 100: codes give "
                         << static_cast<double>(codes[channel][100]) * info.gain + info.offset << ", volts "
                         << volts[channel][100];
    }
  };
  {
    SCOPED_TRACE("int8");
    std::vector<std::vector<int8_t>> codes;
    std::vector<TarvixSDI_WaveformInfo> infos;
    ASSERT_EQ(fetchBoth(handle(), qvsdo::kFetchDataTypeInt8, codes, infos, status), 0) << status.json();
    compare(codes, infos);
  }
  {
    SCOPED_TRACE("int16");
    std::vector<std::vector<int16_t>> codes;
    std::vector<TarvixSDI_WaveformInfo> infos;
    ASSERT_EQ(fetchBoth(handle(), qvsdo::kFetchDataTypeInt16, codes, infos, status), 0) << status.json();
    compare(codes, infos);
  }
  {
    SCOPED_TRACE("int32");
    std::vector<std::vector<int32_t>> codes;
    std::vector<TarvixSDI_WaveformInfo> infos;
    ASSERT_EQ(fetchBoth(handle(), qvsdo::kFetchDataTypeInt32, codes, infos, status), 0) << status.json();
    compare(codes, infos);
  }
}

}  // namespace
}  // namespace apitest

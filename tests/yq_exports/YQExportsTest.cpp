// The graphical-environment exports over the test device, the stand-in run-time's handles and the
// host waveform fakes.
#include <Tarvix7391.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HostWaveformFakes.h"
#include "PluginSessionFixture.h"
#include "QvIviTestControl.h"
#include "YqrtRuntime.h"
#include "ivibinding/DriverAttributes.h"
#include "plugin/FetchAttributes.h"
#include "plugin/HostData.h"
#include "plugin/TarvixSub.h"
#include "plugin/WaveformInfo.h"
#include "plugin/WaveformObjectBuffers.h"

namespace {

using namespace tarvixcommon;
using Names = std::vector<std::string>;
using qvivi_test::Call;

constexpr ViStatus kNullPointer = static_cast<ViStatus>(0xBFFA000F);
constexpr ViStatus kNotSupported = static_cast<ViStatus>(0xBFFA0011);
constexpr ViStatus kInternal = static_cast<ViStatus>(0xBFFA4001);
constexpr ViStatus kMultiple = static_cast<ViStatus>(0xBFFA402B);
constexpr ViStatus kOutOfMemory = static_cast<ViStatus>(0xBFFF003C);
constexpr ViStatus kDeviceError = static_cast<ViStatus>(0xBFFA2002);
constexpr ViStatus kLockError = static_cast<ViStatus>(0xBFFA0000);
constexpr double kJunk = 99.0;

const qvtest::YqrtRuntime& runtime() {
  static const qvtest::YqrtRuntime instance(QV_YQRT_LIBRARY);
  return instance;
}

// The test device with what a few exports need besides: the operands the array-measurement
// operations receive, a waveform count that runs ahead of the fetch, a direct transfer that works.
class YQDevice : public qvtest::TestDevice {
 public:
  struct Seen {
    ViInt32 function = 0, size = 0;
    ViReal64 *gain = nullptr, *offset = nullptr;
  } seen;
  ViInt32 extraWaveforms = 0;
  bool directTransfer = false;

  ViStatus YQGenericFetchArrayMeasurement(ViSession, ViConstString, ViReal64, ViInt32 function, ViInt32 size,
                                          ViInt32*, ViReal64*, ViReal64*, ViReal64*, ViReal64* gain,
                                          ViReal64* offset, ViReal64*) override {
    seen = {function, size, gain, offset};
    return 0;
  }
  ViStatus YQGenericMultiFetchArrayMeasurement(ViSession, ViConstString, ViReal64, ViInt32 function,
                                               ViInt32 size, ViInt32*, ViReal64*, ViReal64*, ViReal64*,
                                               ViReal64* gain, ViReal64* offset, ViReal64*) override {
    seen = {function, size, gain, offset};
    return 0;
  }
  ViStatus ActualNumWfms(ViSession vi, ViConstString channelList, ViInt32* count) override {
    const ViStatus status = TestDevice::ActualNumWfms(vi, channelList, count);
    if (status >= 0) *count += extraWaveforms;
    return status;
  }
  ViStatus DirectDMAFetchBinary(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples,
                                ViInt32 unread, void* first, tWaveformInfo* info, void* last) override {
    if (!directTransfer) {
      return TestDevice::DirectDMAFetchBinary(vi, channelList, timeout, numSamples, unread, first, info,
                                              last);
    }
    for (int i = 0; i < 2; ++i) {
      info[i] = {1.0 + i, i - 0.5, 0.001, numSamples, 0, 0.25, 0.5, 3.0, 4.0};
      static_cast<int32_t*>(last)[i] = 10 + i;
    }
    return 0;
  }
};

class YQExportsTest : public qvtest::PluginSessionFixture {
 protected:
  YQExportsTest() {
    runtime().reset();
    auto* device = new YQDevice;
    EXPECT_EQ(Ivi_SetAttributeViAddr(vi_, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, kOptionDriver,
                                     static_cast<cTarvixBase*>(device)),
              0);
    delete device_;
    device_ = yq_ = device;
    EXPECT_EQ(Ivi_AddRepeatedAttributeViBoolean(vi_, "Channel", TARVIX_ATTR_CHANNEL_ENABLED, "ENABLED", 0, 0,
                                                nullptr, nullptr),
              0);
    EXPECT_EQ(Ivi_AddAttributeViInt32(vi_, TARVIX_ATTR_ACQUISITION_TYPE, "ACQUISITION_TYPE", 0, 0, nullptr,
                                      nullptr, nullptr),
              0);
    handles_ = runtime().live();
  }
  ~YQExportsTest() override {
    // Every path that took the lock left it, and no handle was made for good.
    EXPECT_EQ(qvivi_test::lockCount(vi_), 0);
    EXPECT_EQ(runtime().live(), handles_ + kept_);
    runtime().reset();
  }

  // A host array of `bytes` whose every byte is `fill`; kept alive by the test.
  YqrtHandle array(size_t bytes, unsigned char fill = 0xAB) {
    YqrtHandle handle = DSNewHandle(bytes);
    std::memset(*handle, fill, bytes);
    ++kept_;
    return handle;
  }
  static int32_t dim(YqrtHandle handle, int index) { return static_cast<int32_t*>(*handle)[index]; }
  template <class T>
  static const T* at(YqrtHandle handle, size_t offset) {
    return reinterpret_cast<const T*>(static_cast<const unsigned char*>(*handle) + offset);
  }
  bool enabled(const char* channel) {
    ViBoolean value = 0;
    Ivi_GetAttributeViBoolean(vi_, channel, TARVIX_ATTR_CHANNEL_ENABLED, 0, &value);
    return value != 0;
  }
  // The sample count of the fetch the device logged, or "none".
  std::string fetchedSamples() const {
    for (const std::string& entry : device_->log()) {
      if (entry.rfind("FetchToDestination(", 0) != 0) continue;
      size_t from = 0;
      for (int comma = 0; comma < 3; ++comma) from = entry.find(',', from) + 1;
      return entry.substr(from, entry.find(',', from) - from);
    }
    return "none";
  }

  // The parallel outputs of one waveform, junk before a call.
  struct Outputs {
    ViInt32 actual = 77;
    ViReal64 absoluteX = kJunk, relativeX = kJunk, dx = kJunk, offset = kJunk, gain = kJunk,
             reserved1 = kJunk, reserved2 = kJunk;
  };

  YQDevice* yq_ = nullptr;
  int32_t handles_ = 0;
  int32_t kept_ = 0;
};

TEST_F(YQExportsTest, ForwarderSwapsGainAndOffsetAndClearsTheReservedOutputs) {
  Outputs o;
  double data[4] = {};
  EXPECT_EQ(TarvixSub_YQGenericFetch(vi_, "0", 1.0, 4, kFetchScaled, &o.actual, &o.absoluteX, &o.relativeX,
                                     &o.dx, &o.offset, &o.gain, &o.reserved1, &o.reserved2, data),
            0);
  EXPECT_EQ(o.actual, 4);
  EXPECT_EQ(o.offset, 0.25);
  EXPECT_EQ(o.gain, 0.5);
  EXPECT_EQ(o.reserved1, 0.0);
  EXPECT_EQ(o.reserved2, 0.0);
  EXPECT_EQ(data[3], 3.0);

  // Whatever the fetch did.
  device_->script("FetchToDestination", kDeviceError);
  Outputs failed;
  EXPECT_EQ(TarvixSub_YQGenericRead(vi_, "0", 1.0, 4, kFetchScaled, &failed.actual, &failed.absoluteX,
                                    &failed.relativeX, &failed.dx, &failed.offset, &failed.gain,
                                    &failed.reserved1, &failed.reserved2, data),
            kDeviceError);
  EXPECT_EQ(failed.reserved1, 0.0);
  EXPECT_EQ(failed.reserved2, 0.0);
}

TEST_F(YQExportsTest, MultiFetchRefusesANullDataArray) {
  ViInt32 actual[2];
  double values[6][2];
  EXPECT_EQ(TarvixSub_YQGenericMultiFetch(vi_, "0,1", 1.0, 4, kFetchScaled, actual, values[0], values[1],
                                          values[2], values[3], values[4], values[5], nullptr, nullptr),
            kNullPointer);
  EXPECT_EQ(errorInfo().elaboration, elaboration(3065));
  double data[8] = {};
  EXPECT_EQ(TarvixSub_YQGenericMultiRead(vi_, "0,1", 1.0, 4, kFetchScaled, actual, values[0], values[1],
                                         values[2], values[3], values[4], nullptr, nullptr, data),
            0);
  EXPECT_EQ(values[3][1], 0.25);  // offset
  EXPECT_EQ(values[4][1], 0.5);   // gain
  EXPECT_EQ(data[7], 103.0);
  EXPECT_TRUE(enabled("1"));
}

TEST_F(YQExportsTest, ArrayMeasurementForwardersSwapGainAndOffset) {
  for (bool multi : {false, true}) {
    Outputs o;
    double measured[4];
    const ViStatus status = multi ? TarvixSub_YQGenericMultiFetchArrayMeasurement(
                                        vi_, "0", 1.0, 4003, 4, &o.actual, &o.absoluteX, &o.relativeX, &o.dx,
                                        &o.offset, &o.gain, &o.reserved1, &o.reserved2, measured)
                                  : TarvixSub_YQGenericFetchArrayMeasurement(
                                        vi_, "0", 1.0, 4003, 4, &o.actual, &o.absoluteX, &o.relativeX, &o.dx,
                                        &o.offset, &o.gain, &o.reserved1, &o.reserved2, measured);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(yq_->seen.function, 4003);
    EXPECT_EQ(yq_->seen.size, 4);
    EXPECT_EQ(yq_->seen.gain, &o.gain) << multi;
    EXPECT_EQ(yq_->seen.offset, &o.offset) << multi;
    EXPECT_EQ(o.reserved1, 0.0);
    EXPECT_EQ(o.reserved2, 0.0);
  }
}

TEST_F(YQExportsTest, StopBitEndsTheFetchWithMinusOneAndFinishesTheDestination) {
  tHostInfoCluster info;
  std::memset(&info, 0x5A, sizeof info);
  YqrtHandle samples = array(8 + 4 * 8);
  tHostWaveformCluster cluster{{kJunk, kJunk}, samples};
  EXPECT_EQ(TarvixSub_YQGenericFetchCluster(vi_, "0", 1.0, 4, kFetchScaled | 0x10000, 0, &info, &cluster),
            -1);
  EXPECT_EQ(info.actualSamples, 0);
  EXPECT_EQ(info.gain, 0.0);
  EXPECT_EQ(dim(samples, 0), 0);
  EXPECT_TRUE(device_->log().empty());
}

TEST_F(YQExportsTest, SampleCountMinusOneFetchesTheRecordLength) {
  yq_->recordLength = 6;
  tHostInfoCluster info{};
  YqrtHandle samples = array(8);
  tHostWaveformCluster cluster{{}, samples};
  EXPECT_EQ(TarvixSub_YQGenericFetchCluster(vi_, "0", 1.0, -1, kFetchScaled, 0, &info, &cluster), 0);
  EXPECT_EQ(fetchedSamples(), "6");
  EXPECT_EQ(info.actualSamples, 6);
  EXPECT_EQ(dim(samples, 0), 6);
  EXPECT_EQ(cluster.timing.t0, -0.5);
  EXPECT_EQ(cluster.timing.dt, 0.001);
  EXPECT_EQ(at<double>(samples, 8)[5], 5.0);
}

TEST_F(YQExportsTest, NegativeSampleCountIsRefusedBeforeAnyDataMoves) {
  yq_->recordLength = -5;
  for (ViInt32 count : {-1, -3}) {
    tHostInfoCluster info;
    std::memset(&info, 0x5A, sizeof info);
    YqrtHandle samples = array(8 + 8 * 8);
    tHostWaveformCluster cluster{{kJunk, kJunk}, samples};
    device_->clearLog();
    EXPECT_EQ(TarvixSub_YQGenericFetchCluster(vi_, "0", 1.0, count, kFetchScaled, 0, &info, &cluster),
              kNullPointer);
    const ErrorInfo error = errorInfo();
    EXPECT_EQ(error.secondary, 0);
    EXPECT_EQ(error.elaboration, elaboration(3175));
    EXPECT_EQ(fetchedSamples(), "none");
    EXPECT_EQ(info.actualSamples, 0);
  }
}

TEST_F(YQExportsTest, SelfAllocatingFetchRefusesAnUnknownDataTypeUntouched) {
  YqrtHandle samples = array(12);
  tHostInfoCluster info;
  std::memset(&info, 0x5A, sizeof info);
  EXPECT_EQ(TarvixSub_YQGenericFetchSelfAlloc(vi_, "0", 1.0, 4, 3, &info, samples), kInternal);
  EXPECT_EQ(errorInfo().primary, kInternal);
  EXPECT_EQ(DSGetHandleSize(samples), 12u);
  EXPECT_EQ(*at<uint32_t>(samples, 0), 0xABABABABu);
  EXPECT_EQ(info.actualSamples, 0x5A5A5A5A);
  EXPECT_TRUE(device_->log().empty());
}

TEST_F(YQExportsTest, SelfAllocatingFetchPicksTheFormByDataType) {
  // The header of a one-dimensional array is the form's: 4 for signed char, 8 for double.
  const struct {
    ViInt32 code;
    size_t header;
  } cases[] = {{1, 4}, {2, 4}, {4, 4}, {1000, 4}, {1001, 4}, {1002, 4}, {8, 8}, {1003, 8}};
  for (const auto& c : cases) {
    YqrtHandle samples = array(0);
    tHostInfoCluster info{};
    EXPECT_EQ(TarvixSub_YQGenericFetchSelfAlloc(vi_, "1", 1.0, 5, c.code, &info, samples), 0) << c.code;
    EXPECT_EQ(DSGetHandleSize(samples), c.header + 5 * sampleSizeOfDataType(c.code)) << c.code;
    EXPECT_EQ(dim(samples, 0), 5) << c.code;
    EXPECT_EQ(info.relativeInitialX, -0.5) << c.code;
  }
  YqrtHandle bytes = array(0);
  tHostInfoCluster info{};
  ASSERT_EQ(TarvixSub_YQGenericFetchSelfAlloc(vi_, "1", 1.0, 3, kFetchBinary8, &info, bytes), 0);
  EXPECT_EQ(at<int8_t>(bytes, 4)[2], 2);
}

TEST_F(YQExportsTest, SelfAllocatingMultiFetchFillsThreeDimensions) {
  device_->fetchRecords = 2;
  YqrtHandle samples = array(0);
  YqrtHandle info = array(0);
  ASSERT_EQ(TarvixSub_YQGenericMultiFetchSelfAlloc3D(vi_, "0,1", 1.0, 3, kFetchScaled, info, samples), 0);
  // Four records of two channels: two rows of two channels of three samples, after a 16-byte header.
  EXPECT_EQ(dim(samples, 0), 2);
  EXPECT_EQ(dim(samples, 1), 2);
  EXPECT_EQ(dim(samples, 2), 3);
  EXPECT_EQ(dim(info, 0), 2);
  EXPECT_EQ(dim(info, 1), 2);
  EXPECT_EQ(at<double>(samples, 16)[3 * 3 + 2], 302.0);
  EXPECT_EQ(at<tHostInfoCluster>(info, 8)[3].absoluteInitialX, 4.0);

  YqrtHandle twoD = array(0);
  YqrtHandle twoInfo = array(0);
  ASSERT_EQ(TarvixSub_YQGenericMultiFetchSelfAlloc(vi_, "0,1", 1.0, 3, kFetchBinary16, twoInfo, twoD), 0);
  EXPECT_EQ(dim(twoD, 0), 4);
  EXPECT_EQ(dim(twoD, 1), 3);
  EXPECT_EQ(at<int16_t>(twoD, 8)[3 * 3 + 1], 301);
}

TEST_F(YQExportsTest, ClusterFetchOnARefusedLockLeavesTheClusterCleared) {
  tHostInfoCluster info;
  std::memset(&info, 0x5A, sizeof info);
  YqrtHandle samples = array(8 + 4 * 8);
  *static_cast<int32_t*>(*samples) = 4;
  tHostWaveformCluster cluster{{kJunk, kJunk}, samples};
  qvivi_test::setNextResult(Call::LockSession, kLockError);
  EXPECT_EQ(TarvixSub_YQGenericFetchCluster(vi_, "0", 1.0, 4, kFetchScaled, 0, &info, &cluster), kLockError);
  EXPECT_EQ(info.actualSamples, 0);
  EXPECT_EQ(info.absoluteInitialX, 0.0);
  EXPECT_EQ(info.reserved2, 0.0);
  EXPECT_EQ(dim(samples, 0), 0);
  EXPECT_TRUE(device_->log().empty());
}

TEST_F(YQExportsTest, ReadClusterEnablesInitiatesThenFetches) {
  tHostInfoCluster info{};
  YqrtHandle samples = array(8);
  tHostWaveformCluster cluster{{}, samples};
  yq_->recordLength = 2;
  EXPECT_EQ(TarvixSub_YQGenericReadCluster(vi_, "1", 1.0, -1, kFetchScaled, 0, &info, &cluster), 0);
  EXPECT_TRUE(enabled("1"));
  EXPECT_FALSE(enabled("0"));
  EXPECT_EQ(device_->names(), (Names{"ActualRecordLength", "InitiateAcquisition", "FetchToDestination"}));
  EXPECT_EQ(info.actualSamples, 2);
  EXPECT_EQ(at<double>(samples, 8)[1], 1.0);
}

TEST_F(YQExportsTest, ReadClusterFailuresStillClearTheCluster) {
  const struct {
    const char* list;
    const char* failing;
  } cases[] = {{"7", nullptr}, {"0", "InitiateAcquisition"}, {"0", "FetchToDestination"}};
  for (const auto& c : cases) {
    if (c.failing != nullptr) device_->script(c.failing, kDeviceError);
    tHostInfoCluster info;
    std::memset(&info, 0x5A, sizeof info);
    YqrtHandle samples = array(8 + 4 * 8);
    tHostWaveformCluster cluster{{kJunk, kJunk}, samples};
    EXPECT_LT(TarvixSub_YQGenericReadCluster(vi_, c.list, 1.0, 4, kFetchScaled, 0, &info, &cluster), 0);
    EXPECT_EQ(info.actualSamples, 0) << c.list;
    EXPECT_EQ(info.gain, 0.0) << c.list;
    EXPECT_EQ(dim(samples, 0), 0) << c.list;
    if (c.failing != nullptr) device_->script(c.failing, 0);
  }
}

TEST_F(YQExportsTest, MultiClusterFetchAndRead) {
  YqrtHandle clusters = array(8, 0);
  YqrtHandle info = array(8, 0);
  ASSERT_EQ(TarvixSub_YQGenericMultiFetchCluster(vi_, "0,1", 1.0, 3, kFetchScaled, 0, info, clusters), 0);
  EXPECT_EQ(dim(clusters, 0), 2);
  EXPECT_EQ(dim(info, 0), 2);
  const auto* second = at<tHostWaveformCluster>(clusters, 8) + 1;
  EXPECT_EQ(second->timing.t0, 0.5);
  EXPECT_EQ(at<double>(second->samples, 8)[2], 102.0);
  EXPECT_EQ(at<tHostInfoCluster>(info, 8)[1].absoluteInitialX, 2.0);

  device_->clearLog();
  ASSERT_EQ(TarvixSub_YQGenericMultiReadCluster(vi_, "0,1", 1.0, 3, kFetchScaled, 0, info, clusters), 0);
  EXPECT_TRUE(enabled("0"));
  EXPECT_TRUE(enabled("1"));
  EXPECT_EQ(device_->names(), (Names{"InitiateAcquisition", "FetchToDestination"}));
  // The clusters' sample arrays are the caller's now; dispose them with the test.
  for (int i = 0; i < 2; ++i) DSDisposeHandle(at<tHostWaveformCluster>(clusters, 8)[i].samples);
}

TEST_F(YQExportsTest, ReadWaveformObjectRefusesTwoChannelsUntouched) {
  Outputs o;
  qvtest::CallLog calls;
  qvtest::FakeHostWaveform waveform(calls, "w");
  EXPECT_EQ(
      TarvixSub_YQGenericReadWDT(vi_, "0,1", 1.0, 4, kFetchScaled, &o.actual, &o.absoluteX, &o.relativeX,
                                 &o.dx, &o.offset, &o.gain, &o.reserved1, &o.reserved2, &waveform),
      kMultiple);
  EXPECT_EQ(errorInfo().primary, kMultiple);
  EXPECT_FALSE(enabled("0"));
  EXPECT_FALSE(enabled("1"));
  EXPECT_EQ(device_->names(), Names{"ActualNumWfms"});
  EXPECT_EQ(o.actual, 0);
  EXPECT_EQ(o.reserved1, 0.0);
  EXPECT_TRUE(calls.empty());
}

TEST_F(YQExportsTest, WaveformObjectFetchIsTheAbsoluteTimeForm) {
  // Record 0 starts at the device's start: t0 is the host's start stamp.
  device_->startStamp[0] = 7;
  device_->startStamp[2] = 1000;
  device_->deviceStartSeconds = 1.0;
  const tTimestamp hostStart = makeTimestamp(1000, 7);
  qvtest::CallLog calls;
  qvtest::FakeHostWaveform absolute(calls, "a");
  qvtest::FakeHostWaveform relative(calls, "r");
  Outputs o;
  ASSERT_EQ(TarvixSub_YQGenericFetchWDT(vi_, "0", 1.0, 4, kFetchScaled, &o.actual, &o.absoluteX, &o.relativeX,
                                        &o.dx, &o.offset, &o.gain, &o.reserved1, &o.reserved2, &absolute),
            0);
  EXPECT_EQ(absolute.timing().t0(), hostStart);
  EXPECT_EQ(absolute.data()[3], 3.0);
  EXPECT_EQ(o.actual, 4);
  EXPECT_EQ(o.absoluteX, 1.0);
  EXPECT_EQ(o.relativeX, -0.5);
  EXPECT_EQ(o.dx, 0.001);
  EXPECT_EQ(o.offset, 0.25);
  EXPECT_EQ(o.gain, 0.5);
  EXPECT_EQ(o.reserved1, 0.0);
  EXPECT_EQ(o.reserved2, 0.0);
  ASSERT_EQ(TarvixSub_YQGenericFetchWDT_TS(vi_, "0", 1.0, 4, kFetchScaled, kTimeRelative, &o.actual,
                                           &o.absoluteX, &o.relativeX, &o.dx, &o.offset, &o.gain,
                                           &o.reserved1, &o.reserved2, &relative),
            0);
  EXPECT_EQ(relative.timing().t0(), timestampFromSeconds(-0.5));
}

TEST_F(YQExportsTest, WaveformObjectFetchSkipsNullOutputs) {
  qvtest::CallLog calls;
  qvtest::FakeHostWaveform waveform(calls, "w");
  EXPECT_EQ(TarvixSub_YQGenericFetchWDT(vi_, "0", 1.0, 4, kFetchScaled, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, &waveform),
            0);
  EXPECT_EQ(waveform.samples(), 4u);
  EXPECT_EQ(TarvixSub_YQGenericReadWDT(vi_, "0", 1.0, 4, kFetchScaled, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, &waveform),
            0);
}

TEST_F(YQExportsTest, WaveformObjectInfoFormOnARefusedLock) {
  qvtest::CallLog calls;
  qvtest::FakeHostWaveform waveform(calls, "w");
  tHostInfoCluster info;
  std::memset(&info, 0x5A, sizeof info);
  qvivi_test::setNextResult(Call::LockSession, kLockError);
  EXPECT_EQ(TarvixSub_YQGenericFetchWDT_Info(vi_, "0", 1.0, 4, kFetchScaled, kTimeAbsolute, &info, &waveform),
            kLockError);
  EXPECT_EQ(info.actualSamples, 0);
  EXPECT_EQ(calls, (qvtest::CallLog{"w.resize(0)"}));
}

// The eight parallel arrays of two waveforms, junk before a call.
struct ParallelArrays {
  ViInt32 actual[3] = {77, 77, 77};
  ViReal64 values[6][3] = {{kJunk, kJunk, kJunk}, {kJunk, kJunk, kJunk}, {kJunk, kJunk, kJunk},
                           {kJunk, kJunk, kJunk}, {kJunk, kJunk, kJunk}, {kJunk, kJunk, kJunk}};
};

ViStatus multiFetchWDT(ViSession vi, const char* list, ParallelArrays& a, iHostWaveformCollection* collection,
                       bool read = false) {
  auto call = read ? TarvixSub_YQGenericMultiReadWDT : TarvixSub_YQGenericMultiFetchWDT;
  return call(vi, list, 1.0, 3, kFetchScaled, a.actual, a.values[0], a.values[1], a.values[2], a.values[3],
              a.values[4], a.values[5], nullptr, collection);
}

TEST_F(YQExportsTest, MultiWaveformObjectFetchWritesTheArraysOnlyAfterASuccess) {
  qvtest::CallLog calls;
  qvtest::FakeHostCollection collection(calls);
  device_->script("FetchToDestination", kDeviceError);
  ParallelArrays failed;
  EXPECT_EQ(multiFetchWDT(vi_, "0,1", failed, &collection), kDeviceError);
  EXPECT_EQ(failed.actual[0], 77);
  EXPECT_EQ(failed.values[0][0], kJunk);
  EXPECT_EQ(failed.values[5][1], kJunk);

  device_->script("FetchToDestination", 0);
  yq_->extraWaveforms = 1;  // one waveform more than the fetch delivered
  ParallelArrays a;
  ASSERT_EQ(multiFetchWDT(vi_, "0,1", a, &collection), 0);
  EXPECT_EQ(a.actual[1], 3);
  EXPECT_EQ(a.values[0][1], 2.0);   // absolute initial x
  EXPECT_EQ(a.values[1][1], 0.5);   // relative initial x
  EXPECT_EQ(a.values[3][1], 0.25);  // offset
  EXPECT_EQ(a.values[4][1], 0.5);   // gain
  EXPECT_EQ(a.values[5][1], 3.0);   // reserved 1 of the cluster
  EXPECT_EQ(a.actual[2], 0);
  EXPECT_EQ(a.values[0][2], 0.0);
  EXPECT_EQ(a.values[5][2], 0.0);
  EXPECT_EQ(collection.element(1).data()[2], 102.0);
}

TEST_F(YQExportsTest, MultiWaveformObjectFetchWithoutScratchGoesNoFurther) {
  qvtest::CallLog calls;
  qvtest::FakeHostCollection collection(calls);
  runtime().failNext(0);
  ParallelArrays a;
  EXPECT_EQ(multiFetchWDT(vi_, "0,1", a, &collection), kOutOfMemory);
  EXPECT_EQ(errorInfo().primary, kOutOfMemory);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(device_->log().empty());
  EXPECT_EQ(a.actual[0], 77);
}

TEST_F(YQExportsTest, MultiWaveformObjectReadEnablesAndInitiatesFirst) {
  qvtest::CallLog calls;
  qvtest::FakeHostCollection collection(calls);
  ParallelArrays a;
  ASSERT_EQ(multiFetchWDT(vi_, "0,1", a, &collection, true), 0);
  EXPECT_TRUE(enabled("0"));
  EXPECT_TRUE(enabled("1"));
  EXPECT_EQ(device_->names(), (Names{"InitiateAcquisition", "FetchToDestination",
                                     "GetStartTimestampInformation", "ActualNumWfms"}));
  EXPECT_EQ(a.actual[1], 3);
}

TEST_F(YQExportsTest, MultiWaveformObjectInfoFormWithoutAnInformationArray) {
  qvtest::CallLog calls;
  qvtest::FakeHostCollection collection(calls);
  EXPECT_EQ(TarvixSub_YQGenericMultiFetchWDT_Info(vi_, "0,1", 1.0, 3, kFetchScaled, kTimeRelative, nullptr,
                                                  &collection),
            0);
  EXPECT_EQ(collection.element(0).samples(), 3u);
  EXPECT_EQ(collection.element(1).timing().t0(), timestampFromSeconds(0.5));
}

TEST_F(YQExportsTest, DirectTransferChecksBeforeTheUnsupportedOperation) {
  tHostInfoCluster info{};
  EXPECT_EQ(TarvixSub_YQDirectDMAFetchBinary(vi_, "0,1", 1.0, 4, 0, nullptr, &info, nullptr), kMultiple);
  EXPECT_EQ(errorInfo().primary, kMultiple);
  EXPECT_EQ(TarvixSub_YQDirectDMAFetchBinary(vi_, "0", 1.0, -2, 0, nullptr, &info, nullptr), kNullPointer);
  EXPECT_EQ(errorInfo().elaboration, elaboration(3175));
  EXPECT_EQ(TarvixSub_YQDirectDMAFetchBinary(vi_, "0", 1.0, 4, 0, nullptr, &info, nullptr), kNotSupported);
  EXPECT_EQ(errorInfo().primary, kNotSupported);
}

TEST_F(YQExportsTest, DirectMultiTransferLeavesBothCountsZeroUnlessItSucceeds) {
  YqrtHandle info = array(8);
  YqrtHandle values = array(4);
  const auto reset = [&] {
    static_cast<int32_t*>(*info)[0] = 5;
    static_cast<int32_t*>(*values)[0] = 5;
  };
  const auto call = [&](const char* list, ViInt32 samples) {
    reset();
    return TarvixSub_YQDirectDMAMultiFetchBinary(vi_, list, 1.0, samples, 0, nullptr, info, values);
  };
  EXPECT_EQ(call("0,1", 4), kNotSupported);
  EXPECT_EQ(errorInfo().primary, kNotSupported);
  EXPECT_EQ(dim(info, 0), 0);
  EXPECT_EQ(dim(values, 0), 0);

  EXPECT_EQ(call("0,1", -1), kNullPointer);
  EXPECT_EQ(errorInfo().elaboration, elaboration(3175));
  EXPECT_EQ(dim(info, 0), 0);

  runtime().failNext(1);
  EXPECT_EQ(call("0,1", 4), kOutOfMemory);
  EXPECT_EQ(errorInfo().primary, kOutOfMemory);
  EXPECT_EQ(dim(info, 0), 0);
  EXPECT_EQ(dim(values, 0), 0);

  qvivi_test::setNextResult(Call::LockSession, kLockError);
  EXPECT_EQ(call("0,1", 4), kLockError);
  EXPECT_EQ(dim(values, 0), 0);

  // No waveform: the operation is not asked.
  device_->fetchRecords = 0;
  errorInfo();
  EXPECT_EQ(call("0,1", 4), 0);
  EXPECT_EQ(errorInfo().primary, 0);
  EXPECT_EQ(dim(info, 0), 0);
  EXPECT_EQ(dim(values, 0), 0);
}

TEST_F(YQExportsTest, DirectMultiTransferWritesEveryWaveformOnSuccess) {
  yq_->directTransfer = true;
  YqrtHandle info = array(8);
  YqrtHandle values = array(4);
  ASSERT_EQ(TarvixSub_YQDirectDMAMultiFetchBinary(vi_, "0,1", 1.0, 4, 0, nullptr, info, values), 0);
  EXPECT_EQ(dim(info, 0), 2);
  EXPECT_EQ(dim(values, 0), 2);
  EXPECT_EQ(DSGetHandleSize(info), 8u + 2 * 64);
  const auto* clusters = at<tHostInfoCluster>(info, 8);
  EXPECT_EQ(clusters[1].actualSamples, 4);
  EXPECT_EQ(clusters[1].absoluteInitialX, 2.0);
  EXPECT_EQ(clusters[1].reserved1, 0.0);
  EXPECT_EQ(clusters[1].reserved2, 0.0);
  EXPECT_EQ(at<int32_t>(values, 4)[1], 11);
}

}  // namespace

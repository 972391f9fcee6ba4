#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "HostWaveformFakes.h"
#include "PluginSessionFixture.h"
#include "YqrtRuntime.h"
#include "YqrtTestControl.h"
#include "plugin/FetchDestination.h"
#include "plugin/HostArray.h"
#include "plugin/HostFetchBuffers.h"
#include "plugin/PluginStatus.h"
#include "plugin/WaveformObjectBuffers.h"
#include "yqrthooks/YqrtHooks.h"

namespace {

using namespace tarvixcommon;
using qvtest::CallLog;

constexpr ViStatus kOutOfMemory = static_cast<ViStatus>(0xBFFF003C);
constexpr ViStatus kMultiple = static_cast<ViStatus>(0xBFFA402B);
constexpr ViStatus kDataType = static_cast<ViStatus>(0xBFFA4027);

// The stand-in run-time, loaded once and named to the hooks before any handle call.
const qvtest::YqrtRuntime& runtime() {
  // A function-local static loads the library once, on first use, and later calls share it.
  static const qvtest::YqrtRuntime instance(QV_YQRT_LIBRARY);
  return instance;
}

class DestinationTest : public qvtest::PluginSessionFixture {
 protected:
  // Resetting both before and after each test keeps pending failures and the live-handle count
  // from carrying between tests.
  DestinationTest() { runtime().reset(); }
  ~DestinationTest() override { runtime().reset(); }

  static YqrtHandle array(size_t bytes) { return DSNewHandle(bytes); }
  static unsigned char* block(YqrtHandle handle) { return static_cast<unsigned char*>(*handle); }
  // Reads the index-th int32 at the start of the block, where host arrays keep their dimension
  // sizes.
  static int32_t dim(YqrtHandle handle, int index) { return reinterpret_cast<int32_t*>(*handle)[index]; }

  // prepare fills pointers_ and sets info_ to the records that finish reads.
  tSamplePointers pointers_;
  tWaveformInfo* info_ = nullptr;
};

// Gives every field a distinct value so that copy checks can tell which field landed where.
tWaveformInfo record(int32_t actual, double relativeX = 0.0, double dx = 0.0) {
  tWaveformInfo r{};
  r.actualSamples = actual;
  r.absoluteInitialX = 7.0;
  r.relativeInitialX = relativeX;
  r.xIncrement = dx;
  r.offset = 0.25;
  r.gain = 0.5;
  r.reserved1 = 1.0;
  r.reserved2 = 2.0;
  return r;
}

TEST(SampleSize, TableOfCodes) {
  const std::pair<int32_t, size_t> cases[] = {{1, 1},    {2, 2},    {4, 4},     {8, 8}, {1000, 2},
                                              {1001, 4}, {1002, 8}, {1003, 16}, {3, 0}, {-8, 0}};
  // Codes 1, 2, 4 and 8 are their own sizes, 1000 to 1003 map to 2, 4, 8 and 16, and any other
  // code gives 0.
  for (const auto& [code, size] : cases) EXPECT_EQ(sampleSizeOfDataType(code), size) << code;
}

TEST(Timestamp, FromSeconds) {
  struct Case {
    double seconds;
    int64_t whole;
    uint64_t fraction;
  };
  // The whole part is the floor, and the fraction counts units of 2^-64: -1.5 is -2 plus one half.
  // Infinities and values too large saturate at either end, and NaN goes to the end its sign
  // picks.
  const Case cases[] = {
      {1.5, 1, 0x8000000000000000ull},
      {-1.5, -2, 0x8000000000000000ull},
      {0.0, 0, 0},
      {-0.0, 0, 0},
      {0.25, 0, 0x4000000000000000ull},
      {std::numeric_limits<double>::infinity(), INT64_MAX, UINT64_MAX},
      {std::numeric_limits<double>::quiet_NaN(), INT64_MAX, UINT64_MAX},
      {-std::numeric_limits<double>::infinity(), INT64_MIN, 0},
      {-std::numeric_limits<double>::quiet_NaN(), INT64_MIN, 0},
      {1e300, INT64_MAX, UINT64_MAX},
      {-1e300, INT64_MIN, 0},
  };
  for (const Case& c : cases) {
    const tTimestamp stamp = timestampFromSeconds(c.seconds);
    EXPECT_EQ(timestampSeconds(stamp), c.whole) << c.seconds;
    EXPECT_EQ(timestampFraction(stamp), c.fraction) << c.seconds;
  }
}

TEST_F(DestinationTest, FlatBufferPointsIntoTheCallerBuffer) {
  double samples[6] = {};
  tWaveformInfo records[3] = {};
  tFlatBuffer flat(vi_, 8, samples, records);
  // Three waveforms of 2 samples each put the third pointer at samples + 4. The records are the
  // caller's own array.
  ASSERT_EQ(flat.prepare(1, 2, 3, 1, pointers_, &info_), 0);
  ASSERT_EQ(pointers_.size(), 3u);
  EXPECT_EQ(pointers_[2], &samples[4]);
  EXPECT_EQ(info_, records);
  // No buffer: no pointer arithmetic on null.
  tFlatBuffer none(vi_, 8, nullptr, nullptr);
  ASSERT_EQ(none.prepare(1, 0, 2, 1, pointers_, &info_), 0);
  EXPECT_EQ(pointers_[1], nullptr);
}

TEST_F(DestinationTest, FlatBufferStridesFollowTheDataTypeAndTheCount) {
  std::vector<unsigned char> bytes(4 * 16000);
  tWaveformInfo records[4] = {};
  struct Case {
    int32_t dataType;
    ptrdiff_t stride;
  } cases[] = {{1003, 16000}, {1, 1000}, {8, 8000}, {1001, 4000}, {77, 0}};
  for (const Case& c : cases) {
    tFlatBuffer flat(vi_, c.dataType, bytes.data(), records);
    ASSERT_EQ(flat.prepare(2, 1000, 4, 1, pointers_, &info_), 0);
    ASSERT_EQ(pointers_.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
      EXPECT_EQ(static_cast<unsigned char*>(pointers_[i]) - bytes.data(),
                c.stride * static_cast<ptrdiff_t>(i))
          << c.dataType;
  }
  // A longer list is cut; a count of 0 empties it and still hands out the records.
  tFlatBuffer flat(vi_, 8, bytes.data(), records);
  ASSERT_EQ(flat.prepare(2, 1000, 2, 1, pointers_, &info_), 0);
  EXPECT_EQ(pointers_.size(), 2u);
  info_ = nullptr;
  ASSERT_EQ(flat.prepare(2, 1000, 0, 1, pointers_, &info_), 0);
  EXPECT_TRUE(pointers_.empty());
  EXPECT_EQ(info_, records);
}

TEST_F(DestinationTest, HeadersByDimensionAndForm) {
  YqrtHandle int8 = array(0);
  tYQ1DBuffer<signed char> oneInt8(vi_, 1, int8, nullptr);
  ASSERT_EQ(oneInt8.prepare(1, 10, 1, 1, pointers_, &info_), 0);
  // A 1-D int8 array has a 4-byte dimension header followed by 10 bytes, 14 in total.
  EXPECT_EQ(pointers_[0], block(int8) + 4);
  EXPECT_EQ(DSGetHandleSize(int8), 14u);

  YqrtHandle real = array(0);
  tYQ1DBuffer<double> oneReal(vi_, 8, real, nullptr);
  ASSERT_EQ(oneReal.prepare(1, 10, 1, 1, pointers_, &info_), 0);
  // For doubles the header takes 8 bytes, so 10 samples need 8 + 80 = 88.
  EXPECT_EQ(pointers_[0], block(real) + 8);
  EXPECT_EQ(DSGetHandleSize(real), 88u);

  YqrtHandle info = array(0);
  YqrtHandle three = array(0);
  tYQMultiBuffer<3, double> threeReal(vi_, 8, three, info);
  ASSERT_EQ(threeReal.prepare(2, 5, 4, 1, pointers_, &info_), 0);
  // Three int32 dimensions take 12 bytes, padded to 16 here. Each waveform is 5 doubles, so the
  // next pointer is 40 bytes on.
  EXPECT_EQ(pointers_[0], block(three) + 16);
  EXPECT_EQ(pointers_[1], block(three) + 16 + 40);
  EXPECT_EQ(DSGetHandleSize(three), 16u + 4 * 5 * 8);

  YqrtHandle threeBytes = array(0);
  tYQMultiBuffer<3, signed char> threeInt16(vi_, 2, threeBytes, info);
  ASSERT_EQ(threeInt16.prepare(2, 5, 4, 1, pointers_, &info_), 0);
  // The stride follows data-type code 2, not the template type: 5 samples of 2 bytes, so the
  // fourth pointer is at 12 + 30.
  EXPECT_EQ(pointers_[0], block(threeBytes) + 12);
  EXPECT_EQ(pointers_[3], block(threeBytes) + 12 + 3 * 10);
  EXPECT_EQ(DSGetHandleSize(threeBytes), 12u + 4 * 5 * 2);
}

TEST_F(DestinationTest, LargeEnoughHandleIsNotResizedAndNeverShrinks) {
  YqrtHandle big = array(1000);
  reinterpret_cast<int32_t*>(*big)[0] = 3;  // describes fewer elements than asked for
  // From the comments below, an argument of 1 makes a resize fail and 0 makes a new handle fail.
  // Success here shows no resize was attempted.
  runtime().failNext(1);                    // a resize would now fail
  tYQ1DBuffer<double> one(vi_, 8, big, nullptr);
  ASSERT_EQ(one.prepare(1, 10, 1, 1, pointers_, &info_), 0);
  EXPECT_EQ(DSGetHandleSize(big), 1000u);
  // The dimension is reset to 0 until finish sets it.
  EXPECT_EQ(dim(big, 0), 0);

  // Dimensions that describe enough keep a short block as it is, and still read 0.
  YqrtHandle described = array(8 + 80);
  reinterpret_cast<int32_t*>(*described)[0] = 10;
  tYQ1DBuffer<double> again(vi_, 8, described, nullptr);
  ASSERT_EQ(again.prepare(1, 10, 1, 1, pointers_, &info_), 0);
  EXPECT_EQ(DSGetHandleSize(described), 88u);
  EXPECT_EQ(dim(described, 0), 0);
}

TEST_F(DestinationTest, SingleFinishCopiesOrZeroesTheCluster) {
  YqrtHandle data = array(0);
  tHostInfoCluster cluster{};
  tYQ1DBuffer<signed char> one(vi_, 2, data, &cluster);
  // Data type 2 over a signed char array makes each of the 10 samples 2 elements, so the block
  // holds 20.
  ASSERT_EQ(one.prepare(1, 10, 1, 2, pointers_, &info_), 0);
  *info_ = record(7, 0.5, 0.125);
  one.finish(0);
  EXPECT_EQ(cluster.actualSamples, 7);
  EXPECT_EQ(cluster.absoluteInitialX, 7.0);
  EXPECT_EQ(cluster.relativeInitialX, 0.5);
  EXPECT_EQ(cluster.xIncrement, 0.125);
  EXPECT_EQ(cluster.offset, 0.25);
  EXPECT_EQ(cluster.gain, 0.5);
  EXPECT_EQ(cluster.reserved2, 2.0);
  // 7 samples at 2 elements each make 14.
  EXPECT_EQ(dim(data, 0), 14);

  // Any nonzero status zeroes every cluster field and the dimension.
  one.finish(-1);
  EXPECT_EQ(cluster.actualSamples, 0);
  EXPECT_EQ(cluster.gain, 0.0);
  EXPECT_EQ(cluster.reserved2, 0.0);
  EXPECT_EQ(dim(data, 0), 0);

  // A count beyond what the block holds is not claimed.
  *info_ = record(1000);
  one.finish(0);
  // 1000 samples are capped at the 20 elements the block holds.
  EXPECT_EQ(dim(data, 0), 20);
}

TEST_F(DestinationTest, ClusterFinishWritesTheTimingPair) {
  tHostWaveformCluster waveform{{9.0, 9.0}, array(0)};
  tHostInfoCluster cluster{};
  tClusterBuffer one(vi_, 8, &waveform, &cluster);
  ASSERT_EQ(one.prepare(1, 4, 1, 1, pointers_, &info_), 0);
  EXPECT_EQ(pointers_[0], block(waveform.samples) + 8);
  *info_ = record(3, -0.5, 0.01);
  one.finish(0);
  // The timing pair receives the relative start and the increment, not the absolute start.
  EXPECT_EQ(waveform.timing.t0, -0.5);
  EXPECT_EQ(waveform.timing.dt, 0.01);
  EXPECT_EQ(dim(waveform.samples, 0), 3);
  one.finish(-5);
  EXPECT_EQ(waveform.timing.t0, 0.0);
  EXPECT_EQ(dim(waveform.samples, 0), 0);
}

TEST_F(DestinationTest, SingleDestinationRefusesTwoWaveforms) {
  tYQ1DBuffer<double> one(vi_, 8, array(0), nullptr);
  // A single-array destination cannot take two waveforms, and the status is also recorded.
  EXPECT_EQ(one.prepare(2, 4, 2, 1, pointers_, &info_), kMultiple);
  EXPECT_EQ(errorInfo().primary, kMultiple);
}

TEST_F(DestinationTest, MultiFinishSizesByTheLastValidRecord) {
  YqrtHandle data = array(0);
  YqrtHandle info = array(0);
  tYQMultiBuffer<2, double> multi(vi_, 8, data, info);
  ASSERT_EQ(multi.prepare(1, 4, 2, 1, pointers_, &info_), 0);
  info_[0] = record(4, 0.0, 1.0);
  info_[1] = record(0, 0.0, 1.0);
  multi.finish(0);
  // With samples asked for, record 1's zero count is not counted despite its increment, so there
  // is 1 row of 4.
  EXPECT_EQ(dim(data, 0), 1);
  EXPECT_EQ(dim(data, 1), 4);
  EXPECT_EQ(dim(info, 0), 1);
  // The info array's clusters start after an 8-byte header.
  const auto* clusters = reinterpret_cast<tHostInfoCluster*>(block(info) + 8);
  EXPECT_EQ(clusters[0].actualSamples, 4);

  multi.finish(kOutOfMemory);
  EXPECT_EQ(dim(data, 0), 0);
  EXPECT_EQ(dim(data, 1), 0);
  EXPECT_EQ(dim(info, 0), 0);
}

// Columns are set by the largest actual count, here 3. Rows written with a stride of 4 are moved
// together to a stride of 3.
TEST_F(DestinationTest, MultiFinishCompactsShortRows) {
  YqrtHandle data = array(0);
  YqrtHandle info = array(0);
  tYQMultiBuffer<2, double> multi(vi_, 8, data, info);
  ASSERT_EQ(multi.prepare(1, 4, 3, 1, pointers_, &info_), 0);
  const int32_t actual[] = {2, 3, 2};
  for (int r = 0; r < 3; ++r) {
    info_[r] = record(actual[r]);
    for (int k = 0; k < 4; ++k) static_cast<double*>(pointers_[r])[k] = r * 10 + k;
  }
  multi.finish(0);
  ASSERT_EQ(dim(data, 0), 3);
  ASSERT_EQ(dim(data, 1), 3);
  const auto* samples = reinterpret_cast<const double*>(block(data) + 8);
  for (int r = 0; r < 3; ++r) {
    for (int k = 0; k < 3; ++k) EXPECT_EQ(samples[r * 3 + k], r * 10 + k) << r << "," << k;
  }
}

TEST_F(DestinationTest, MultiFinishWithoutSamplesCountsTheXIncrement) {
  YqrtHandle data = array(0);
  YqrtHandle info = array(0);
  tYQMultiBuffer<2, signed char> multi(vi_, 1, data, info);
  ASSERT_EQ(multi.prepare(1, 0, 3, 1, pointers_, &info_), 0);
  // With no samples asked for, the row count follows the last record whose increment is not 0. NaN
  // is not 0, so there are 2 rows of 0 columns.
  info_[1] = record(0, 0.0, std::nan(""));
  multi.finish(0);
  EXPECT_EQ(dim(data, 0), 2);
  EXPECT_EQ(dim(data, 1), 0);
  EXPECT_EQ(dim(info, 0), 2);
}

TEST_F(DestinationTest, ThreeDimensionalFinishCountsNoComponentsAsOne) {
  // The component count is not registered here: its read fails and leaves 0.
  YqrtHandle data = array(0);
  YqrtHandle info = array(0);
  tYQMultiBuffer<3, double> multi(vi_, 8, data, info);
  ASSERT_EQ(multi.prepare(2, 4, 4, 1, pointers_, &info_), 0);
  for (int r = 0; r < 4; ++r) info_[r] = record(4, 0.0, 1.0);
  multi.finish(0);
  // The 4 records give two outer dimensions of 2, the inner dimension takes the 4 samples, and the
  // info array takes the two outer dimensions.
  EXPECT_EQ(dim(data, 0), 2);
  EXPECT_EQ(dim(data, 1), 2);
  EXPECT_EQ(dim(data, 2), 4);
  EXPECT_EQ(dim(info, 0), 2);
  EXPECT_EQ(dim(info, 1), 2);
}

TEST_F(DestinationTest, ClusterArrayDisposesUnfilledClustersAndReusesOnRefetch) {
  YqrtHandle clusters = array(0);
  YqrtHandle info = array(0);
  {
    tClusterArrayBuffer first(vi_, 8, clusters, info);
    ASSERT_EQ(first.prepare(1, 5, 3, 1, pointers_, &info_), 0);
    // Live handles are the two arrays plus one sample handle per waveform.
    EXPECT_EQ(runtime().live(), 2 + 3);
    info_[0] = record(5, 0.5, 0.1);
    info_[1] = record(2, 0.5, 0.1);
    info_[2] = record(0);
    first.finish(0);
  }
  EXPECT_EQ(dim(clusters, 0), 2);
  EXPECT_EQ(dim(info, 0), 2);
  // The empty third record's sample handle is disposed and the count drops to 2.
  EXPECT_EQ(runtime().live(), 2 + 2);
  const auto* held = reinterpret_cast<tHostWaveformCluster*>(block(clusters) + 8);
  EXPECT_EQ(held[1].timing.t0, 0.5);
  EXPECT_EQ(held[1].timing.dt, 0.1);
  EXPECT_EQ(dim(held[1].samples, 0), 2);
  // The slot past the dimension keeps a null handle after disposal.
  EXPECT_EQ(held[2].samples, nullptr);

  runtime().failNext(0);  // a new handle would fail now
  tClusterArrayBuffer again(vi_, 8, clusters, info);
  ASSERT_EQ(again.prepare(1, 5, 2, 1, pointers_, &info_), 0);
  // A refetch reuses the held sample handles, so no new handle is needed while new ones fail.
  EXPECT_EQ(pointers_[1], block(held[1].samples) + 8);
  info_[0] = record(5);
  info_[1] = record(5);
  again.finish(0);
  EXPECT_EQ(dim(clusters, 0), 2);
  EXPECT_EQ(runtime().live(), 2 + 2);
  // The held sample handles are released here so that only the two arrays remain.
  for (int i = 0; i < 2; ++i) DSDisposeHandle(held[i].samples);
}

TEST_F(DestinationTest, OutOfMemoryRecordingRules) {
  // Not recorded: the flat pointer array (sizes overflow), the host-array data handle, the
  // cluster array.
  tFlatBuffer flat(vi_, 8, nullptr, nullptr);
  // 2^62 samples of 8 bytes overflow the size, which gives out-of-memory.
  EXPECT_EQ(flat.prepare(1, uint64_t{1} << 62, 4, 1, pointers_, &info_), kOutOfMemory);
  YqrtHandle data = array(0);
  runtime().failNext(1);
  tYQ1DBuffer<double> one(vi_, 8, data, nullptr);
  EXPECT_EQ(one.prepare(1, 10, 1, 1, pointers_, &info_), kOutOfMemory);
  YqrtHandle growing = array(0);
  YqrtHandle growingInfo = array(0);
  runtime().failNext(1);
  tClusterArrayBuffer clusterArray(vi_, 8, growing, growingInfo);
  EXPECT_EQ(clusterArray.prepare(1, 10, 2, 1, pointers_, &info_), kOutOfMemory);
  EXPECT_EQ(errorInfo().primary, 0);

  // Recorded: a new sample array that cannot be made.
  YqrtHandle emptyClusters = array(0);
  YqrtHandle emptyInfo = array(0);
  runtime().failNext(0);
  tClusterArrayBuffer noHandle(vi_, 8, emptyClusters, emptyInfo);
  EXPECT_EQ(noHandle.prepare(1, 10, 2, 1, pointers_, &info_), kOutOfMemory);
  EXPECT_EQ(errorInfo().primary, kOutOfMemory);
  // finish is still called after a failed prepare.
  noHandle.finish(0);

  // Recorded: a held sample array that cannot grow.
  YqrtHandle clusters = array(0);
  YqrtHandle info = array(0);
  {
    tClusterArrayBuffer first(vi_, 8, clusters, info);
    ASSERT_EQ(first.prepare(1, 1, 1, 1, pointers_, &info_), 0);
    info_[0] = record(1);
    first.finish(0);
  }
  runtime().failNext(1);
  tClusterArrayBuffer grown(vi_, 8, clusters, info);
  EXPECT_EQ(grown.prepare(1, 100, 1, 1, pointers_, &info_), kOutOfMemory);
  EXPECT_EQ(errorInfo().primary, kOutOfMemory);
  grown.finish(0);
  // After the failed growth, finish leaves the cluster array empty.
  EXPECT_EQ(dim(clusters, 0), 0);
}

class WaveformObjectTest : public DestinationTest {
 protected:
  // The fakes append each host call they receive here, in order.
  CallLog log_;
};

TEST_F(WaveformObjectTest, SingleObjectPrepareAndFinish) {
  qvtest::FakeHostWaveform object(log_, "w");
  tHostInfoCluster cluster{};
  tWDTBuffer single(vi_, 8, kTimeRelative, &object, &cluster);
  ASSERT_EQ(single.prepare(1, 4, 1, 1, pointers_, &info_), 0);
  EXPECT_EQ(pointers_[0], object.data());
  *info_ = record(3, 1.5, 0.25);
  single.finish(0);
  // prepare resizes to the samples asked for, and finish describes the object, trims it to the
  // actual count and sets the timing.
  EXPECT_EQ(log_, (CallLog{"w.resize(4)", "w.describe(2)", "w.resize(3)", "w.setTiming()"}));
  EXPECT_EQ(timestampSeconds(object.timing().t0()), 1);
  // A relative start of 1.5 becomes 1 second plus a half fraction.
  EXPECT_EQ(timestampFraction(object.timing().t0()), 0x8000000000000000ull);
  EXPECT_EQ(object.timing().xIncrement, 0.25);
  EXPECT_EQ(cluster.actualSamples, 3);
  EXPECT_EQ(cluster.relativeInitialX, 1.5);
}

TEST_F(WaveformObjectTest, SingleObjectRefusals) {
  qvtest::FakeHostWaveform object(log_, "w");
  tWDTBuffer two(vi_, 8, kTimeRelative, &object, nullptr);
  EXPECT_EQ(two.prepare(2, 4, 2, 1, pointers_, &info_), kMultiple);
  EXPECT_EQ(errorInfo().primary, kMultiple);
  tWDTBuffer binary(vi_, 1, kTimeRelative, &object, nullptr);
  // Data type 1 is refused for a waveform object, and data type 2 for a collection. Neither
  // refusal reaches the host.
  EXPECT_EQ(binary.prepare(1, 4, 1, 1, pointers_, &info_), kDataType);
  tWDCBuffer collection(vi_, 2, kTimeRelative, nullptr, nullptr);
  EXPECT_EQ(collection.prepare(1, 4, 1, 1, pointers_, &info_), kDataType);
  EXPECT_TRUE(log_.empty());
}

TEST_F(WaveformObjectTest, UnpreparedFinishAfterFailureEmptiesTheObject) {
  qvtest::FakeHostWaveform object(log_, "w");
  tHostInfoCluster cluster{};
  cluster.actualSamples = 9;
  tWDTBuffer single(vi_, 8, kTimeRelative, &object, &cluster);
  single.finish(-1);
  // Without a prepare, a failure still empties the object and zeroes the cluster.
  EXPECT_EQ(log_, CallLog{"w.resize(0)"});
  EXPECT_EQ(cluster.actualSamples, 0);
  // Without a prepare, the timing is filled but not set on the object.
  log_.clear();
  single.finish(0);
  EXPECT_EQ(log_, CallLog{});
}

TEST_F(WaveformObjectTest, HostWarningsKeptFirstAndErrorsReturned) {
  const auto first = static_cast<int32_t>(0x3FFA0101);
  const auto second = static_cast<int32_t>(0x3FFA0202);
  qvtest::FakeHostWaveform object(log_, "w");
  object.inject("resize", first);
  object.inject("describe", second);
  tWDTBuffer warned(vi_, 8, kTimeRelative, &object, nullptr);
  // prepare returns the first warning.
  EXPECT_EQ(warned.prepare(1, 4, 1, 1, pointers_, &info_), first);
  // Both are recorded; the engine keeps the later warning.
  EXPECT_EQ(errorInfo().primary, second);

  qvtest::FakeHostWaveform failing(log_, "f");
  failing.inject("describe", -77);
  tWDTBuffer failed(vi_, 8, kTimeRelative, &failing, nullptr);
  // A negative host status is returned and recorded as it is.
  EXPECT_EQ(failed.prepare(1, 4, 1, 1, pointers_, &info_), -77);
  EXPECT_EQ(errorInfo().primary, -77);
}

TEST_F(WaveformObjectTest, CollectionSelectorsTimingAndRelease) {
  // Data types 8 and 1003 pick resize selectors 6 and 19.
  for (const auto& [code, selector] : {std::pair{8, 6}, std::pair{1003, 19}}) {
    log_.clear();
    qvtest::FakeHostCollection collection(log_);
    YqrtHandle info = array(0);
    tWDCBuffer many(vi_, code, kTimeRelative, &collection, &info);
    ASSERT_EQ(many.prepare(2, 4, 2, 1, pointers_, &info_), 0);
    EXPECT_EQ(log_.front(), "collection.resize(" + std::to_string(selector) + ",2,4)");
    EXPECT_EQ(pointers_[1], collection.element(1).data());
    info_[0] = record(4, 0.5, 0.1);
    info_[1] = record(4, 0.5, 0.1);
    log_.clear();
    many.finish(0);
    // Each element gets its timing and is then released, in element order.
    EXPECT_EQ(log_, (CallLog{"w0.setTiming()", "w0.release()", "w1.setTiming()", "w1.release()"}));
    EXPECT_EQ(dim(info, 0), 2);
    EXPECT_EQ(reinterpret_cast<tHostInfoCluster*>(block(info) + 8)[1].relativeInitialX, 0.5);

    log_.clear();
    many.finish(-1);
    // On failure the collection is resized to 0 by 0 and the info array emptied.
    EXPECT_EQ(log_, CallLog{"collection.resize(" + std::to_string(selector) + ",0,0)"});
    EXPECT_EQ(dim(info, 0), 0);
  }
}

TEST_F(WaveformObjectTest, FailedFetchResizesObjectsToZero) {
  qvtest::FakeHostWaveform object(log_, "w");
  tWDTBuffer single(vi_, 8, kTimeRelative, &object, nullptr);
  ASSERT_EQ(single.prepare(1, 4, 1, 1, pointers_, &info_), 0);
  log_.clear();
  single.finish(-1);
  // After a prepare, a failure trims to 0 and still sets the timing.
  EXPECT_EQ(log_, (CallLog{"w.resize(0)", "w.setTiming()"}));
}

TEST_F(WaveformObjectTest, AbsoluteTimeAddsTheHostStartWithCarry) {
  // The four words hold the low fraction half, the high fraction half and the seconds. The start
  // is 100.75 s.
  device_->startStamp[0] = 0x00000000;
  device_->startStamp[1] = 0xC0000000;  // fraction 0.75
  device_->startStamp[2] = 100;
  device_->startStamp[3] = 0;
  device_->deviceStartSeconds = 2.0;
  qvtest::FakeHostWaveform object(log_, "w");
  tWDTBuffer single(vi_, 8, kTimeAbsolute, &object, nullptr);
  ASSERT_EQ(single.prepare(1, 4, 1, 1, pointers_, &info_), 0);
  *info_ = record(4);
  info_->absoluteInitialX = 2.0;
  single.finish(0);
  // t0 is the host start plus the absolute start minus the device start: 2.0 - 2.0 adds nothing.
  EXPECT_EQ(object.timing().t0(), makeTimestamp(100, 0xC000000000000000ull));

  info_->absoluteInitialX = 2.5;  // 0.75 + 0.5 carries into the seconds
  single.finish(0);
  // Adding 0.5 to 100.75 gives 101.25, carrying one second.
  EXPECT_EQ(object.timing().t0(), makeTimestamp(101, 0x4000000000000000ull));
}

}  // namespace

// Data formats of the host's graphical run-time that the fetch destinations fill byte for byte,
// and the host's waveform objects as the destinations call them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugin/WaveformInfo.h"

namespace tarvixcommon {

// Waveform information as the host lays it out: actual samples first.
using tHostInfoCluster = ::TarvixSub_HostInfoCluster;
static_assert(sizeof(tHostInfoCluster) == 64);
static_assert(offsetof(tHostInfoCluster, absoluteInitialX) == 8);
static_assert(offsetof(tHostInfoCluster, xIncrement) == 24);
static_assert(offsetof(tHostInfoCluster, gain) == 40);
static_assert(offsetof(tHostInfoCluster, reserved2) == 56);

inline tHostInfoCluster toHostCluster(const tWaveformInfo& record) {
  return {
      record.actualSamples, 0,           record.absoluteInitialX, record.relativeInitialX, record.xIncrement,
      record.offset,        record.gain, record.reserved1,        record.reserved2};
}

// t0 and dt at the head of a host waveform cluster.
using tTimingPair = ::TarvixSub_TimingPair;

// A waveform cluster: timing and the handle of a one-dimensional sample array (elements at 8).
using tHostWaveformCluster = ::TarvixSub_HostWaveformCluster;
static_assert(sizeof(tHostWaveformCluster) == 24);
static_assert(offsetof(tHostWaveformCluster, samples) == 16);

// Whole seconds since 1904-01-01 UTC (signed, high 64 bits) and a binary fraction in 2^-64 s.
using tTimestamp = unsigned __int128;

constexpr int64_t timestampSeconds(tTimestamp stamp) { return static_cast<int64_t>(stamp >> 64); }
constexpr uint64_t timestampFraction(tTimestamp stamp) { return static_cast<uint64_t>(stamp); }
constexpr tTimestamp makeTimestamp(int64_t seconds, uint64_t fraction) {
  return (static_cast<tTimestamp>(static_cast<uint64_t>(seconds)) << 64) | fraction;
}

// Truncated toward zero to 2^-64 s; infinities, NaN and magnitudes beyond the seconds' range
// saturate by the sign bit.
tTimestamp timestampFromSeconds(double seconds);

// Exchanged with a host waveform object; bytes not named here are the host's.
struct tWaveformDescriptor {
  uint64_t t0Fraction;
  int64_t t0Seconds;
  double xIncrement;
  uint8_t host0[8];
  int32_t cleared;
  uint8_t host1[12];
  void* storage;
  uint8_t host2[24];

  tTimestamp t0() const { return makeTimestamp(t0Seconds, t0Fraction); }
  void setT0(tTimestamp stamp) {
    t0Fraction = timestampFraction(stamp);
    t0Seconds = timestampSeconds(stamp);
  }
};
static_assert(sizeof(tWaveformDescriptor) == 80);
static_assert(offsetof(tWaveformDescriptor, xIncrement) == 16);
static_assert(offsetof(tWaveformDescriptor, cleared) == 32);
static_assert(offsetof(tWaveformDescriptor, storage) == 48);

// The selector of the describe call that fills a descriptor.
inline constexpr int32_t kDescribeStorage = 2;
// Element-type selectors of a collection's resize.
inline constexpr int32_t kCollectionScaled = 6;
inline constexpr int32_t kCollectionComplexScaled = 19;

// A waveform object of the host, in the host's slot order. Statuses: negative error, positive
// warning. The host owns the object; it is never destroyed through this interface.
class iHostWaveform {
 public:
  virtual int32_t release() = 0;
  virtual int32_t resize(uint64_t samples) = 0;
  virtual int32_t describe(int32_t selector, tWaveformDescriptor* descriptor) = 0;
  virtual int32_t setTiming(const tWaveformDescriptor* descriptor) = 0;

 protected:
  ~iHostWaveform() = default;
};

// A collection of host waveform objects, in the host's slot order.
class iHostWaveformCollection {
 public:
  virtual int32_t getElement(int32_t index, iHostWaveform** element) = 0;
  virtual int32_t resize(int32_t selector, int32_t count, uint64_t samples) = 0;

 protected:
  ~iHostWaveformCollection() = default;
};

}  // namespace tarvixcommon

// The session's fetch cache: the last fetched waveform of each channel, handed out again in any
// of the four sample formats without another transfer from the device.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "ivibinding/IviEngine.h"
#include "plugin/WaveformInfo.h"

namespace tarvixcommon {

class tCachedChannelData {
 public:
  // Samples kept per channel at most.
  static constexpr int32_t kMaxSamples = 300000;

  tCachedChannelData() = default;
  tCachedChannelData(const tCachedChannelData&) = delete;
  tCachedChannelData& operator=(const tCachedChannelData&) = delete;
  virtual ~tCachedChannelData();

  // Keeps a copy of each listed channel's waveform (samples[i] and info[i] for channels[i]) when
  // enabled and the data type has a width that matches what is cached.
  void store(int32_t count, const uint32_t* channels, int32_t dataType, void* const* samples,
             const tWaveformInfo* info);
  // Writes each cached channel's samples, converted to the data type, into slot i of
  // `destination` (numSamples samples per slot) and its information into info[i]; channels not
  // cached keep their slot and record.
  ViStatus read(int32_t count, const uint32_t* channels, int32_t numSamples, int32_t dataType,
                void* destination, tWaveformInfo* info);
  // Empties the cache; the enabled setting stays.
  void clear();

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }
  // 0, or 0xBFFF003C after a failed store until the next clear.
  ViStatus status() const { return status_; }

  // Sample widths: 1 signed 8-bit, 2 signed 16-bit, 3 signed 32-bit, 4 real.
  static ViStatus convertSamples(double offset, double gain, int32_t storedWidth, int32_t count,
                                 const void* source, int32_t requestedWidth, int32_t* countOut,
                                 void* destination, double* gainOut, double* offsetOut);

 private:
  struct Record {
    uint32_t channel = 0;
    double absoluteInitialX = 0.0;
    double relativeInitialX = 0.0;
    double xIncrement = 0.0;
    int32_t count = 0;
    double offset = 0.0;
    double gain = 0.0;
    double reserved1 = 0.0;
    double reserved2 = 0.0;
    std::unique_ptr<unsigned char[]> samples;
  };

  std::map<uint32_t, Record> records_;
  int32_t width_ = 0;
  bool enabled_ = false;
  ViStatus status_ = 0;
};

// Real samples into signed integers of T's width over the span of the values and 0: gain out is
// the step, offset out the middle, so that sample x gain + offset gives a value back to within
// one step.
template <class T>
void requantizeSamples(int32_t count, const double* values, T* destination, double* gainOut,
                       double* offsetOut);

}  // namespace tarvixcommon

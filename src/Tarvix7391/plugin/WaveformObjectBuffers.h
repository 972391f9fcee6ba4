// Fetch destinations that fill the host's waveform objects: storage described by the host,
// timing set through the object, information into host clusters.
#pragma once

#include <cstdint>
#include <vector>

#include "plugin/FetchDestination.h"
#include "plugin/HostData.h"

namespace tarvixcommon {

// Time modes: t0 relative to the trigger, or absolute from the acquisition's start time.
inline constexpr int32_t kTimeRelative = 0;
inline constexpr int32_t kTimeAbsolute = 1;

template <int N>
class tWDTNBuffer : public iFetchDestination {
  static_assert(N == 1 || N == 2);

 public:
  tWDTNBuffer(ViSession vi, int32_t dataType, int32_t timeMode)
      : iFetchDestination(vi, dataType), timeMode_(timeMode) {}

  ViStatus prepare(int32_t channels, uint64_t samples, int32_t waveforms, int32_t multiplier,
                   tSamplePointers& pointers, tWaveformInfo** info) override;
  // Binds the host objects and points `pointers` at their storage.
  virtual ViStatus attach(uint64_t samples, int32_t waveforms, tSamplePointers& pointers) = 0;

 protected:
  // Records a host status; errors end the caller's step, the first warning is kept in `kept`.
  bool hostStatus(int32_t status, ViStatus& kept);
  // The timing of waveform `index` after a fetch that ended with `status`. `released` for the
  // elements of a collection.
  void fillTiming(int32_t index, int32_t status, iHostWaveform* object, tWaveformDescriptor& descriptor,
                  const tWaveformInfo& record, tHostInfoCluster* cluster, bool released);

  int32_t timeMode_;
  bool prepared_ = false;
  std::vector<iHostWaveform*> objects_;
  std::vector<tWaveformDescriptor> descriptors_;

 private:
  // The acquisition's start, read once per finish.
  bool startRead_ = false;
  tTimestamp hostStart_ = 0;
  double deviceStart_ = 0.0;
};

// One waveform into one host object.
class tWDTBuffer : public tWDTNBuffer<1> {
 public:
  tWDTBuffer(ViSession vi, int32_t dataType, int32_t timeMode, iHostWaveform* object, tHostInfoCluster* info)
      : tWDTNBuffer<1>(vi, dataType, timeMode), object_(object), info_(info) {}

  ViStatus attach(uint64_t samples, int32_t waveforms, tSamplePointers& pointers) override;
  void finish(int32_t status) override;

 private:
  iHostWaveform* object_;
  tHostInfoCluster* info_;
};

// Many waveforms into the elements of a host collection and an information-cluster array.
class tWDCBuffer : public tWDTNBuffer<2> {
 public:
  tWDCBuffer(ViSession vi, int32_t dataType, int32_t timeMode, iHostWaveformCollection* collection,
             void*** info);

  ViStatus attach(uint64_t samples, int32_t waveforms, tSamplePointers& pointers) override;
  void finish(int32_t status) override;

 private:
  void clearCollection();

  iHostWaveformCollection* collection_;
  void*** info_;
  int32_t selector_;
};

}  // namespace tarvixcommon

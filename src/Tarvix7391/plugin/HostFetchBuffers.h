// Fetch destinations that fill the host run-time's arrays and clusters in place, growing its
// memory handles. They never dispose a handle the caller gave them.
#pragma once

#include <cstdint>

#include "plugin/FetchDestination.h"
#include "plugin/HostData.h"

namespace tarvixcommon {

// An N-dimensional host array of form T (signed char or double, which fixes the header) as the
// data array; the host information cluster (N = 1) or the handle of an information-cluster array
// (N = 2, 3) as `info`.
template <int N, class T>
class tYQNDBuffer : public iFetchDestination {
  static_assert(N >= 1 && N <= 3);

 public:
  tYQNDBuffer(ViSession vi, int32_t dataType, void** data, void* info)
      : iFetchDestination(vi, dataType), data_(data), info_(info) {}

  ViStatus prepare(int32_t channels, uint64_t samples, int32_t waveforms, int32_t multiplier,
                   tSamplePointers& pointers, tWaveformInfo** info) override;

  // Bytes before the first element; the dimensions' int32 words and the form's alignment.
  static constexpr size_t header() {
    if constexpr (N == 2) return 8;
    if constexpr (sizeof(T) == 1) return N == 1 ? 4 : 12;
    return N == 1 ? 8 : 16;
  }

 protected:
  void** data_;
  void* info_;
};

// One waveform into a one-dimensional array and the caller's information cluster.
template <class T>
class tYQ1DBuffer : public tYQNDBuffer<1, T> {
 public:
  tYQ1DBuffer(ViSession vi, int32_t dataType, void** data, tHostInfoCluster* info)
      : tYQNDBuffer<1, T>(vi, dataType, data, info) {}

  void finish(int32_t status) override;

 protected:
  // The cluster as finish wrote it (also when the caller gave none).
  tHostInfoCluster written_{};
};

// Many waveforms into a two- or three-dimensional array and an information-cluster array.
template <int N, class T>
class tYQMultiBuffer : public tYQNDBuffer<N, T> {
  static_assert(N == 2 || N == 3);

 public:
  tYQMultiBuffer(ViSession vi, int32_t dataType, void** data, void** info)
      : tYQNDBuffer<N, T>(vi, dataType, data, info) {}

  void finish(int32_t status) override;
};

// One waveform into the caller's waveform cluster (timing pair, then the sample-array handle).
class tClusterBuffer : public tYQ1DBuffer<double> {
 public:
  tClusterBuffer(ViSession vi, int32_t dataType, tHostWaveformCluster* cluster, tHostInfoCluster* info)
      : tYQ1DBuffer<double>(vi, dataType, cluster != nullptr ? cluster->samples : nullptr, info),
        timing_(cluster != nullptr ? &cluster->timing : nullptr) {}

  void finish(int32_t status) override;

 private:
  tTimingPair* timing_;
};

// Many waveforms into a host array of waveform clusters, one sample array each, and an
// information-cluster array. Keeps the clusters' sample arrays between fetches.
class tClusterArrayBuffer : public iFetchDestination {
 public:
  tClusterArrayBuffer(ViSession vi, int32_t dataType, void** clusters, void** info);

  ViStatus prepare(int32_t channels, uint64_t samples, int32_t waveforms, int32_t multiplier,
                   tSamplePointers& pointers, tWaveformInfo** info) override;
  // Runs whatever the status.
  void finish(int32_t) override;

 private:
  tHostWaveformCluster* cluster(int32_t index) const;
  void disposeSampleArrays(int32_t from);

  void** clusters_;
  void** info_;
  // Clusters of the array that this destination may use: each has a sample array or null.
  int32_t held_ = 0;
};

// Moves short rows of a multi-waveform array together: row r from r x stride to r x its final
// length. The rows are counted by the information array's dimensions.
template <int N, class T>
void compactRows(uint64_t samples, int32_t dataType, int32_t multiplier, void** info, void** data);

}  // namespace tarvixcommon

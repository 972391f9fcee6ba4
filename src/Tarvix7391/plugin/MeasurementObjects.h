// The measurement objects of a plug-in session: per channel a primary library that measures and a
// secondary one that mirrors its steps, clears and invalidations, their input arrays, and which
// fetch last fed each channel.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ivibinding/IviEngine.h"
#include "measurements/measArray.h"
#include "measurements/measLib.h"

namespace tarvixcommon {

// The fetch that fed a channel's primary library.
struct tFetchSnapshot {
  int32_t channel = 0;
  int64_t recordNumber = 0;
  int32_t relativeTo = 0;
  int64_t offset = 0;
  int64_t samples = 0;

  bool operator==(const tFetchSnapshot&) const = default;
};

// The number of records to fetch and the record number as a measurement read and wrote them
// before measuring a channel: the channel's step takes them from here instead of reading them again.
struct tFetchPosition {
  int64_t records = 0;
  int64_t recordNumber = 0;
  // The channels (bit i for channel i below 64) whose settings the measurement has loaded: it runs
  // under the session lock, so they stay what the engine holds until it ends.
  uint64_t settingsLoaded = 0;
  // The record a measurement without data works on: this many NaN samples, xIncrement apart.
  int64_t noDataSamples = 0;
  double noDataXIncrement = 0.0;
};

struct tMeasurementObjects {
  // Library i measures with array i; libraries n .. 2n - 1 are the secondaries.
  std::vector<std::unique_ptr<qvmeas::measArray>> arrays;
  std::vector<std::unique_ptr<qvmeas::measLib>> libraries;
  std::vector<tFetchSnapshot> snapshots;
  int32_t channels = 0;
  // Counts the acquisitions initiated: with the fetch that fed it, it names the record a library
  // holds, so that its running results take a record fetched again no second time.
  uint64_t acquisition = 1;

  qvmeas::measLib& primary(int32_t channel) { return *libraries[static_cast<size_t>(channel)]; }
  qvmeas::measLib& secondary(int32_t channel) { return *libraries[static_cast<size_t>(channel + channels)]; }
  qvmeas::measArray& array(int32_t channel) { return *arrays[static_cast<size_t>(channel)]; }
};

// The elaboration that explains a measurement library's status (3037 for one without its own).
int32_t measurementStatusMessage(uint32_t status);
// Records a library status as 0xBFFA2002 with its explanation, unless an error is recorded already
// (the user's, not yet read, or an earlier channel's), and returns 0xBFFA2002.
ViStatus reportMeasurementStatus(ViSession vi, uint32_t status);

}  // namespace tarvixcommon

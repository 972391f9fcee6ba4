#pragma once

#include <cstdint>

#include "measurements/measArray.h"
#include "measurements/measEngine.h"
#include "measurements/measSettings.h"

namespace qvmeas {

// The measurement library of one channel: the plug-in writes `settings`, fills the input array and asks
// for measurements by ID; results stay cached until the library is marked dirty or the settings change.
// A result that rests on the other channel's library (a two-channel measurement, or every result
// when the chain holds a two-channel step) is also computed again when that library has changed.
class measLib {
 public:
  explicit measLib(measArray* input);
  measLib(const measLib&) = delete;
  measLib& operator=(const measLib&) = delete;
  virtual ~measLib() = default;

  virtual void markDirty();
  virtual bool isDirty();
  virtual uint32_t fetchScalar(int32_t id, double* value);
  virtual uint32_t fetchScalarStats(int32_t id, double* value, double* mean, double* stdev, double* min,
                                    double* max, uint32_t* count);
  // size 0 with a null buffer asks only for the length; count, initialX and xIncrement are required.
  virtual uint32_t fetchArray(int32_t id, uint32_t size, double* buffer, uint32_t* count, double* initialX,
                              double* xIncrement);
  // The size query of fetchArray on a record of `samples` NaN samples `xIncrement` apart, asked of
  // copies of this library and of the libraries its settings and chain name: what a later
  // measurement of any of them reads stays what it would have read without the query.
  uint32_t querySizeOnNaN(int32_t id, uint32_t samples, double xIncrement, uint32_t* count) const;
  virtual uint32_t inputCount();
  virtual double inputInitialX();
  virtual double inputXIncrement();
  virtual void syncSettings();

  // The record the input now holds, as the caller names it: a running result (the accumulating
  // histograms, the array average, each measurement's statistics) takes a record it has taken
  // before no second time. Until a record is named, each refill (a dirty library) counts as a new
  // record.
  void nameRecord(const measRecordId& id);

  uint32_t addProcessing(int32_t id);
  static bool isTwoChannelMeasurement(int32_t id);
  // Whether the other channel's library holds another record or other settings than when this
  // library's results last rested on it, or has not yet measured with what it was given.
  bool companionChanged() const;

  measSettings settings;
  int32_t usesOtherChannel = 0;
  measArray* input;
  measEngine engine;
  bool dirty = true;

 private:
  // 46 or 47 for a two-channel ID whose other channel cannot serve, else 0.
  uint32_t checkOtherChannel(int32_t id);
  bool restsOnCompanion(int32_t id) const { return usesOtherChannel != 0 || isTwoChannelMeasurement(id); }
  // Before a measurement of `id`: drops the results that rest on a companion that has changed.
  void followCompanion(int32_t id);
  // After it: the results now rest on the companion as it is.
  void noteCompanion(int32_t id);
  // After a measurement: a chain that failed after rewriting the input leaves it neither as
  // fetched nor as processed, so the library needs its record again.
  uint32_t concluded(int32_t id, uint32_t status);

  // Counts the invalidations of all results; the other channel's library compares it.
  uint64_t revision_ = 0;
  const measLib* seenCompanion_ = nullptr;
  uint64_t seenRevision_ = 0;
  bool recordsNamed_ = false;
  uint64_t refills_ = 0;
};

}  // namespace qvmeas

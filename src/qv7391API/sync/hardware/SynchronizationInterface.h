// What multi-module trigger-clock synchronization needs of a board.
#pragma once

#include <cstdint>
#include <vector>

namespace qvsdo {

// Timeouts are in milliseconds, -1 meaning no limit; times are in seconds.
class SynchronizationInterface {
 public:
  virtual ~SynchronizationInterface() = default;

  virtual double fetchSynchronizationMeasurement(int32_t timeoutMs) = 0;
  virtual void configureMtickGenerator(uint32_t highTime, uint32_t lowTime) = 0;
  virtual void adjustMtickCoarse(int32_t clocks, int32_t timeoutMs) = 0;
  virtual void startSynchronizationMeasurement() = 0;
  virtual void stopSynchronizationMeasurement() = 0;
  virtual void sendSyncPulse() = 0;
  virtual void commitMtickTriggers(bool startTriggerIsMtick, bool isStartTriggerMaster,
                                   bool referenceTriggerIsMtick, bool isReferenceTriggerMaster) = 0;
  // `absolute` replaces the current offset; otherwise the value is added to it.
  virtual void adjustSampleClockOffset(double seconds, bool absolute) = 0;
  virtual void adjustSampleClockCoarse(int32_t clocks) = 0;
  virtual double getSampleClockOffset() const = 0;
  // Moves the reference trigger of records first, first + 1, ... by the adjustments in samples.
  virtual void adjustReferenceTriggers(uint64_t firstRecord, const std::vector<int64_t>& adjustments,
                                       int32_t timeoutMs) = 0;
  // `valid` is false when the record's timestamps did not arrive in time.
  virtual double getRecordTriggerTime(uint64_t record, int32_t timeoutMs, bool& valid) = 0;
};

}  // namespace qvsdo

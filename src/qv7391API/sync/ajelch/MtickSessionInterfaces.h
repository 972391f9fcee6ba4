// The synchronization library's other ways into a session: commit and start, the measurement steps,
// the clock adjustments and record time stamps. The unnamed values are argument positions that the
// library passes and this device does not read. No operation throws.
#pragma once

#include <cstdint>

namespace qverr {
struct Status;
}

namespace ajelch {

class MtickController {
 public:
  virtual ~MtickController() = default;
  virtual void initiate(qverr::Status* status) = 0;
  virtual void commit(qverr::Status* status) = 0;
  virtual bool isDone(qverr::Status* status) = 0;
};

class MtickDriverClient {
 public:
  virtual ~MtickDriverClient() = default;
  virtual void startMeasurement(uint32_t, qverr::Status* status) = 0;
  virtual void stopMeasurement(uint32_t, qverr::Status* status) = 0;
  virtual void sendSyncPulse(uint32_t, qverr::Status* status) = 0;
  // Without effect on this device.
  virtual void reservedStep(uint32_t, qverr::Status* status) = 0;
  virtual double readMeasurement(uint32_t, uint32_t, uint32_t, qverr::Status* status) = 0;
};

class MtickAdjustment {
 public:
  virtual ~MtickAdjustment() = default;
  virtual void adjustMtickCoarse(uint32_t, uint32_t steps, qverr::Status* status) = 0;
  // Without effect on this device.
  virtual void reservedAdjustment(uint32_t, double, qverr::Status* status) = 0;
  virtual void adjustSampleClockFine(double seconds, double, qverr::Status* status) = 0;
  virtual void adjustSampleClockCoarse(double time, qverr::Status* status) = 0;
};

class MtickTimestampAdjuster {
 public:
  virtual ~MtickTimestampAdjuster() = default;
  // False only while the record's time stamp is not there yet and nothing failed.
  virtual bool getRecordTimestamp(uint32_t record, uint64_t* numerator, uint64_t* denominator,
                                  qverr::Status* status) = 0;
};

}  // namespace ajelch

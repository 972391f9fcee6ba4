// What the status processor keeps per record and reports, and the containers the engine shares.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "qvmrecacq/EngineRecords.h"

namespace qvmrecacq {

// Values stored in RecordInfo::state, which is a plain int32_t.
enum RecordState : int32_t {
  kRecordNotAcquired = 0,
  kRecordInProgress = 1,
  kRecordComplete = 2,
  kRecordOverwritten = 3,
};

// Element type of RecordRing; every field starts at zero or false.
struct RecordSlot {
  uint64_t areaStart = 0;
  bool triggered = false;
  uint64_t referencePosition = 0;
  bool complete = false;
  uint64_t samplesAcquired = 0;
  uint64_t requestedEnd = 0;
  uint64_t startAddress = 0;
  uint64_t firstPretriggerSample = 0;
  uint64_t firstValidSample = 0;
  uint64_t lastSampleIndex = 0;
  int32_t correction = 0;
  uint8_t timestampCount = 0;
  uint64_t pretriggerCount = 0;
  uint64_t posttriggerCount = 0;
};

// The flags are held as uint8_t rather than bool, and every field defaults to zero.
struct AcquisitionProgress {
  uint8_t overflow = 0;
  uint8_t done = 0;
  uint64_t recordsCompleted = 0;
  uint8_t recordInProgress = 0;
  uint8_t triggered = 0;
  uint64_t referencePosition = 0;
  uint64_t samplesAcquired = 0;
};

struct RecordInfo {
  // Starts as kRecordNotAcquired.
  int32_t state = kRecordNotAcquired;
  uint8_t triggered = 0;
  uint64_t referencePosition = 0;
  uint64_t firstPretriggerSample = 0;
  uint64_t samplesAcquired = 0;
  uint64_t requestedEnd = 0;
  uint64_t firstValidSample = 0;
  uint64_t lastSampleIndex = 0;
  // Inputs: where the record's timestamps go.
  uint64_t* timestamps = nullptr;
  uint64_t timestampCapacity = 0;
  uint64_t timestampsWanted = 0;
  uint64_t* timestampsCopied = nullptr;
};

using PendingRequestQueue = std::deque<FetchRequest>;
using RequestResultQueue = std::deque<bool>;  // true: the requested data was overwritten
using RecordRing = std::vector<RecordSlot>;
using TimestampStore = std::vector<std::vector<uint64_t>>;

}  // namespace qvmrecacq

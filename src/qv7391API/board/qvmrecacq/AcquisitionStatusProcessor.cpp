/*
 * Decodes the acquisition block's status FIFO into per-record bookkeeping. Messages arrive as
 * pairs of 64-bit words: a type in the low 32 bits of the first, a payload in the second. apply
 * turns them into updates of the ring slot of the record being written, into request results
 * matched in order with the pending request queue, and into stored timestamps. The ring, timestamp
 * store and both queues are reached through pointers and not owned. Queries first drain the FIFO;
 * when they need fresh data they ask the block for status and poll until a write-position message
 * arrives.
 */
#include "qvmrecacq/AcquisitionStatusProcessor.h"

#include <algorithm>
#include <limits>

#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "platform/Time.h"
#include "qvisl/Fifo.h"
#include "qvmrecacq/CommandControlInterface.h"
#include "qvmrecacq/EngineErrors.h"
#include "qvmrecacq/SaturatingMath.h"

namespace qvmrecacq {

namespace {

using saturating::minus;
using saturating::plus;
using saturating::times;

constexpr const char* kFile = "qvmrecacq/AcquisitionStatusProcessor";
// Types above this are a corrupt readback and raise; types between kSampleCounts and this are
// accepted and ignored.
constexpr uint64_t kMaxType = 17;
// Polling limits in milliseconds: for a status answer, and for a fetch request's result.
constexpr uint32_t kStatusAnswerMs = 1000;
constexpr uint32_t kRequestAnswerMs = 5000;
constexpr uint64_t kInitialDepthRecords = 10000;

enum MessageType : uint64_t {
  kRequestStatus = 0,
  kTimestamp = 1,
  kRecordStart = 2,
  kCompleteMessage = 3,
  kReferenceTrigger = 4,
  kWritePosition = 5,
  kTriggerSeen = 6,
  kSampleCounts = 7,
};

[[noreturn]] void invalidParameter(int32_t line, const char* message) {
  raiseEngineError(qvapalerr_invalidParameter, "nQVAPALS100_tStatus_kInvalidParameter", kFile, line, message);
}

}  // namespace

AcquisitionStatusProcessor::AcquisitionStatusProcessor(CommandControlInterface* control,
                                                       qvisl::Fifo<uint64_t>* statusFifo,
                                                       PendingRequestQueue* pending,
                                                       RequestResultQueue* results, RecordRing* ring,
                                                       TimestampStore* timestamps)
    : control_(control),
      fifo_(statusFifo),
      pending_(pending),
      results_(results),
      ring_(ring),
      timestamps_(timestamps) {
  // Configures and starts the status FIFO at once, so statusFifo must already be usable when the
  // processor is built.
  setStatusFifoDepth(kInitialDepthRecords);
}

void AcquisitionStatusProcessor::setAcquisitionSettings(const AcquisitionSettings& settings) {
  // Assigns only the AcquisitionSettings part of settings_; any further members of settings_ keep
  // their values.
  static_cast<AcquisitionSettings&>(settings_) = settings;
}

// Maps a record number to its ring slot. Example: 4 slots, record 9 goes to slot 1. Throws when no
// slots are configured or when the ring or timestamp store is shorter than the configured count.
uint64_t AcquisitionStatusProcessor::slotOf(uint64_t record) const {
  if (settings_.recordSlotCount == 0) invalidParameter(490, "no record slots configured");
  const uint64_t slot = record % settings_.recordSlotCount;
  if (slot >= ring_->size() || slot >= timestamps_->size()) {
    invalidParameter(492, "record ring smaller than the record slots configured");
  }
  return slot;
}

// Returns the first sample still held: how far the record's memory units run past its area,
// rounded up to whole words, then to whole samples. Example: start 16, 4 units per sample, word 8,
// area 10 words (80 units), 25 samples: 16 + 100 − 80 = 36, up to 40, minus the start 24, so 6.
uint64_t AcquisitionStatusProcessor::firstValid(const RecordSlot& slot, uint64_t samples) const {
  const uint64_t u = traits_.memoryUnitsPerTime;
  const uint64_t w = traits_.memoryWordSize;
  if (u == 0 || w == 0) invalidParameter(183, "internal software error, rounding delta equals 0");
  const uint64_t s = slot.startAddress;
  // Saturating arithmetic: a record that fits makes this 0, and the distance beyond the start
  // becomes 0 too.
  uint64_t lost = minus(plus(s, times(samples, u)), times(w, settings_.recordAreaWords));
  lost = times(lost / w + (lost % w != 0 ? 1 : 0), w);
  const uint64_t beyond = minus(lost, s);
  return beyond / u + (beyond % u != 0 ? 1 : 0);
}

// Example: address 116, start 16, 4 units per sample give position 25.
uint64_t AcquisitionStatusProcessor::positionOf(uint64_t address, const RecordSlot& slot) const {
  if (traits_.memoryUnitsPerTime == 0)
    invalidParameter(183, "internal software error, rounding delta equals 0");
  // An address below the record's start means nothing has been written yet.
  return minus(address, slot.startAddress) / traits_.memoryUnitsPerTime;
}

// A count of 0 reads nothing and only reports through remaining how many words wait; the buffer
// only grows.
void AcquisitionStatusProcessor::readInto(size_t count, size_t* remaining) {
  if (buffer_.size() < count) buffer_.resize(count);
  nQVAPALS100::tStatus status;
  fifo_->read(buffer_.data(), count, 0, remaining, status);
  qverr_throwIfApalError(status);
}

// Returns whether the batch held a write-position message, the signal collectStatus waits for.
bool AcquisitionStatusProcessor::decodeStatus() {
  size_t available = 0;
  readInto(0, &available);
  if (available < 2) return false;
  // Rounded down to an even count so a type word is never read without its payload; an odd last
  // word stays for the next call.
  const size_t count = available & ~size_t{1};
  size_t remaining = 0;
  readInto(count, &remaining);
  bool marker = false;
  if (ring_->empty()) {
    // Not prepared: only a marker matters, wherever it stands in the batch.
    for (size_t i = 0; i < count; i += 2) marker = marker || (buffer_[i] & 0xFFFFFFFFu) == kWritePosition;
    return marker;
  }
  // Messages are applied in FIFO order; an unknown type stops the batch after the earlier messages
  // in it were already applied.
  for (size_t i = 0; i < count; i += 2) {
    const uint64_t type = buffer_[i] & 0xFFFFFFFFu;
    if (type > kMaxType) {
      QVMRECACQ_RAISE(kErrorUnknownStatus, kFile, 626, "illegal RecordStatusMessage readback");
    }
    apply(type, buffer_[i + 1]);
    marker = marker || type == kWritePosition;
  }
  return marker;
}

void AcquisitionStatusProcessor::apply(uint64_t type, uint64_t payload) {
  // A request result: payload bit 0 reports an overwrite from the block, and a complete slot whose
  // first valid sample lies after the request's offset counts as overwritten too. Results queue in
  // the order the requests were pending.
  if (type == kRequestStatus) {
    if (pending_->empty()) invalidParameter(467, "pending FPGA request queue shoudn't be empty");
    const FetchRequest& request = pending_->front();
    const RecordSlot& slot = (*ring_)[slotOf(request.recordNumber)];
    const bool overwritten = (request.offset < slot.firstValidSample && slot.complete) || (payload & 1) != 0;
    results_->push_back(overwritten);
    pending_->pop_front();
    return;
  }
  if (type > kSampleCounts) return;

  // Every other message updates the slot of the record currently being written, numbered
  // recordsCompleted_.
  const uint64_t index = slotOf(recordsCompleted_);
  RecordSlot& slot = (*ring_)[index];
  switch (type) {
    case kTimestamp: {
      std::vector<uint64_t>& list = (*timestamps_)[index];
      // At most timestampsPerRecord, the list's size and 255 timestamps are kept; extra ones are
      // dropped.
      if (slot.timestampCount < settings_.timestampsPerRecord && slot.timestampCount < list.size() &&
          slot.timestampCount < std::numeric_limits<uint8_t>::max()) {
        list[slot.timestampCount++] = payload;
      }
      break;
    }
    // Starting a record reuses its slot; once the ring holds recordSlotCount records the oldest
    // falls out. Example: 4 slots, oldest 0, recordsCompleted_ 4: 4 − 0 ≥ 4, so oldest becomes 1
    // and record 0 reads as overwritten.
    case kRecordStart:
      slot = RecordSlot{};
      slot.areaStart = index * settings_.recordAreaWords;
      slot.startAddress = payload;
      if (recordsCompleted_ - oldestRecord_ >= settings_.recordSlotCount) ++oldestRecord_;
      recordInProgress_ = true;
      break;
    case kCompleteMessage: {
      // A finished record spans its reference position plus its posttrigger count.
      const uint64_t total = plus(slot.posttriggerCount, slot.referencePosition);
      slot.complete = true;
      slot.samplesAcquired = total;
      slot.firstValidSample = firstValid(slot, total);
      slot.lastSampleIndex = minus(total, 1);
      recordInProgress_ = false;
      // In a finite acquisition the last record's completion ends it. Example: 3 records;
      // completing record 2 gives 2 + 1 == 3.
      if (settings_.finiteSamples != 0 && settings_.finiteRecords != 0 &&
          recordsCompleted_ + 1 == settings_.numberOfRecords) {
        running_ = false;
      }
      ++recordsCompleted_;
      break;
    }
    case kReferenceTrigger: {
      const uint64_t p = positionOf(payload, slot);
      slot.referencePosition = p;
      slot.firstPretriggerSample = minus(p, slot.pretriggerCount);
      slot.samplesAcquired = plus(p, 1);
      slot.firstValidSample = firstValid(slot, slot.samplesAcquired);
      // With finite samples the trigger fixes the last index at p + posttriggerCount − 1;
      // otherwise it is the trigger position itself.
      slot.lastSampleIndex = settings_.finiteSamples != 0 ? minus(plus(p, slot.posttriggerCount), 1) : p;
      break;
    }
    case kWritePosition:
      // Write positions after completion are ignored, so the values set on completion stay.
      if (!slot.complete) {
        const uint64_t n = positionOf(payload, slot);
        slot.samplesAcquired = n;
        slot.firstValidSample = firstValid(slot, n);
        // lastSampleIndex is the last sample written for continuous samples, the trigger-based end
        // once triggered, and otherwise the end a trigger at the current position would give.
        if (settings_.finiteSamples == 0) {
          slot.lastSampleIndex = minus(n, 1);
        } else if (slot.triggered) {
          slot.lastSampleIndex = minus(plus(slot.referencePosition, slot.posttriggerCount), 1);
        } else {
          slot.lastSampleIndex = minus(plus(n, slot.posttriggerCount), 1);
        }
      }
      break;
    case kTriggerSeen:
      slot.triggered = true;
      // The low 32 bits are read as a signed correction, so a payload of 0xFFFFFFFF gives -1.
      slot.correction = static_cast<int32_t>(static_cast<uint32_t>(payload));
      break;
    case kSampleCounts:
      // Low half is the pretrigger count, high half the posttrigger count; both are 0 without
      // finite samples.
      slot.pretriggerCount = settings_.finiteSamples != 0 ? (payload & 0xFFFFFFFFu) : 0;
      slot.posttriggerCount = settings_.finiteSamples != 0 ? (payload >> 32) : 0;
      break;
    default:
      break;
  }
}

// Asks the block for status, then polls for up to 1000 ms, waiting between attempts; one more
// decode after the deadline comes before the timeout error.
void AcquisitionStatusProcessor::collectStatus() {
  nQVAPALS100::tStatus status;
  control_->requestStatus(status);
  qverr_throwIfApalError(status);
  qvapal::Timer deadline;
  deadline.setTimeout(kStatusAnswerMs);
  deadline.start();
  for (;;) {
    if (decodeStatus()) return;
    wait_.wait();
    if (deadline.expired()) break;
  }
  if (decodeStatus()) return;
  QVMRECACQ_RAISE(kErrorTimeout, kFile, 659, "operation timed out");
}

// The in-progress fields are written only while a record is in progress; otherwise they keep what
// the caller put there.
void AcquisitionStatusProcessor::getProgress(bool checkOverflow, AcquisitionProgress* progress) {
  if (progress == nullptr) invalidParameter(95, "invalid progress buffer");
  collectStatus();
  // Without checkOverflow the last flag read is reported.
  if (checkOverflow) readOverflowFlag();
  progress->overflow = overflow_ ? 1 : 0;
  if (recordInProgress_) {
    const RecordSlot& slot = (*ring_)[slotOf(recordsCompleted_)];
    progress->recordInProgress = 1;
    progress->triggered = slot.triggered ? 1 : 0;
    progress->referencePosition = slot.referencePosition;
    progress->samplesAcquired = slot.samplesAcquired;
  }
  progress->done = running_ ? 0 : 1;
  progress->recordsCompleted = recordsCompleted_;
}

// Depth in words: records × (timestamps per record + 2) messages of two words each. Example: 10000
// records with 4 timestamps give 10000 × 6 × 2 = 120000. An unchanged depth skips the work;
// otherwise the FIFO is configured and restarted.
void AcquisitionStatusProcessor::setStatusFifoDepth(uint64_t records) {
  const uint64_t depth = times(times(records, uint64_t{settings_.timestampsPerRecord} + 2), 2);
  if (depth == statusFifoDepth_) return;
  nQVAPALS100::tStatus status;
  size_t actual = 0;
  fifo_->configure(static_cast<size_t>(depth), &actual, status);
  qverr_throwIfApalError(status);
  fifo_->start(status);
  qverr_throwIfApalError(status);
  statusFifoDepth_ = depth;
}

// Checked in this order. Example: oldest 1, completed 5, record 5 in progress: record 0 is
// overwritten, 3 complete, 5 in progress, 6 not acquired.
int32_t AcquisitionStatusProcessor::stateOf(uint64_t record) const {
  if (record < oldestRecord_) return kRecordOverwritten;
  if (record < recordsCompleted_) return kRecordComplete;
  if (record == recordsCompleted_ && recordInProgress_) return kRecordInProgress;
  return kRecordNotAcquired;
}

void AcquisitionStatusProcessor::getRecordInfo(uint64_t record, bool refresh, RecordInfo* info) {
  if (info == nullptr || (info->timestampsWanted > 0 && (info->timestamps == nullptr ||
                                                         info->timestampCapacity < info->timestampsWanted))) {
    invalidParameter(103, "invalid timestamp buffer");
  }
  // A cheap drain first; the status round trip is made only for a record in progress and only when
  // refresh is asked.
  decodeStatus();
  int32_t state = stateOf(record);
  if (state == kRecordInProgress && refresh) {
    collectStatus();
    state = stateOf(record);
  }
  info->state = state;
  // Other states leave the rest of info as the caller set it.
  if (state != kRecordInProgress && state != kRecordComplete) return;
  const uint64_t index = slotOf(record);
  const RecordSlot& slot = (*ring_)[index];
  info->triggered = slot.triggered ? 1 : 0;
  info->referencePosition = slot.referencePosition;
  info->firstPretriggerSample = slot.firstPretriggerSample;
  info->samplesAcquired = slot.samplesAcquired;
  info->requestedEnd = slot.requestedEnd;
  info->firstValidSample = slot.firstValidSample;
  info->lastSampleIndex = slot.lastSampleIndex;
  const std::vector<uint64_t>& list = (*timestamps_)[index];
  // Without a wanted count, only the stored list's length is reported.
  uint64_t copied = list.size();
  if (info->timestampsWanted > 0) {
    copied = std::min<uint64_t>(info->timestampsWanted, list.size());
    std::copy_n(list.begin(), copied, info->timestamps);
  }
  if (info->timestampsCopied != nullptr) *info->timestampsCopied = copied;
}

void AcquisitionStatusProcessor::getRecordTimestamps(uint64_t record, uint64_t* buffer, uint64_t capacity,
                                                     uint64_t* count) {
  if (count == nullptr) invalidParameter(181, "invalid timestamp buffer");
  const int32_t state = stateOf(record);
  if (state == kRecordNotAcquired) {
    *count = 0;
    return;
  }
  if (state == kRecordOverwritten) {
    QVMRECACQ_RAISE(
        kErrorDataOverwritten, kFile, 173,
        "the requested data has been overwritten in memory. therefore, it is no longer available for "
        "fetching");
  }
  const uint64_t index = slotOf(record);
  const RecordSlot& slot = (*ring_)[index];
  const std::vector<uint64_t>& list = (*timestamps_)[index];
  // A zero timestamp count answers with the list's length as a size query, copying nothing.
  if (slot.timestampCount == 0) {
    *count = list.size();
    return;
  }
  if (buffer == nullptr || capacity < slot.timestampCount) invalidParameter(181, "invalid timestamp buffer");
  std::copy_n(list.begin(), slot.timestampCount, buffer);
  *count = slot.timestampCount;
}

bool AcquisitionStatusProcessor::readOverflowFlag() {
  nQVAPALS100::tStatus status;
  bool flag = false;
  control_->readOverflowFlag(&flag, status);
  qverr_throwIfApalError(status);
  overflow_ = flag;
  return flag;
}

// Checks overflow first, then waits up to 5000 ms for the oldest request result; it consumes
// exactly one result and raises if that result says overwritten or if none arrives.
void AcquisitionStatusProcessor::checkRequestStatus(bool waitForAnswer, bool checkOverflow) {
  if (checkOverflow && readOverflowFlag()) {
    QVMRECACQ_RAISE(kErrorDataOverflow, kFile, 203, "a data overflow occurred on the FPGA");
  }
  if (!waitForAnswer) return;
  qvapal::Timer deadline;
  deadline.setTimeout(kRequestAnswerMs);
  deadline.start();
  bool taken = false;
  bool overwritten = false;
  for (;;) {
    decodeStatus();
    if (!results_->empty()) {
      overwritten = results_->front();
      results_->pop_front();
      taken = true;
      break;
    }
    wait_.wait();
    if (deadline.expired()) break;
  }
  if (!taken) {
    decodeStatus();
    if (results_->empty()) {
      QVMRECACQ_RAISE(kErrorFailedToReceiveFpgaRequestStatus, kFile, 233,
                      "failed to receive status back from FPGA for record request");
    }
    overwritten = results_->front();
    results_->pop_front();
  }
  if (overwritten) {
    QVMRECACQ_RAISE(
        kErrorDataOverwritten, kFile, 244,
        "the requested data has been overwritten in memory. therefore, it is no longer available for "
        "fetching");
  }
}

// A timeout of -1 waits without deadline: the cast makes a huge timeout that the loop never
// checks. Record info is refreshed each round, with one last check after the deadline.
void AcquisitionStatusProcessor::waitForTrigger(uint64_t record, int32_t timeoutMs) {
  if (timeoutMs < -1) QVMRECACQ_RAISE(kErrorInvalidTimeout, kFile, 730, "timeout val must be >= -1");
  qvapal::Timer deadline;
  deadline.setTimeout(static_cast<uint32_t>(timeoutMs));
  deadline.start();
  const auto triggered = [&] {
    RecordInfo info;
    getRecordInfo(record, true, &info);
    // Its slot holds a later record now: waiting would never end, adjusting would hit the wrong one.
    if (info.state == kRecordOverwritten) {
      QVMRECACQ_RAISE(kErrorDataOverwritten, kFile, 745, "record has been overwritten in memory");
    }
    return info.state != kRecordNotAcquired && info.triggered != 0;
  };
  for (;;) {
    if (triggered()) return;
    if (timeoutMs != -1 && deadline.expired()) break;
    wait_.wait();
  }
  if (triggered()) return;
  QVMRECACQ_RAISE(kErrorTimeout, kFile, 752, "operation timed out");
}

void AcquisitionStatusProcessor::adjustReferenceTriggers(uint64_t firstRecord, const int64_t* adjustments,
                                                         uint64_t count, int32_t timeoutMs) {
  // No adjustments: returns before the pointer is checked.
  if (count == 0) return;
  if (adjustments == nullptr) invalidParameter(266, "invalid reference trigger adjustments buffer");
  // Every value is checked before any slot changes; a timeout or overwrite on a later record
  // leaves earlier records already adjusted.
  if (*std::max_element(adjustments, adjustments + count) > 0) {
    QVMRECACQ_RAISE(kErrorArraySizeGreaterThanZero, kFile, 271, "positive trigger adjustments not supported");
  }
  for (uint64_t i = 0; i < count; ++i) {
    waitForTrigger(firstRecord + i, timeoutMs);
    RecordSlot& slot = (*ring_)[slotOf(firstRecord + i)];
    // The adjustment is not positive: it moves back by its magnitude.
    const uint64_t back = static_cast<uint64_t>(-(adjustments[i] + 1)) + 1;
    // back is the magnitude found without negating the adjustment itself, so the most negative
    // int64 gives 2^63 instead of overflowing. Example: -5 gives 4, then 5; the slot's first
    // pretrigger sample must be at least that large.
    if (back > slot.firstPretriggerSample) {
      QVMRECACQ_RAISE(
          kErrorInvalidReferenceTriggerAdjustment, kFile, 282,
          "invalid reference trigger adjustment. the reference trigger can not be adjusted beyond the "
          "first pretrigger sample");
    }
    slot.referencePosition -= back;
    slot.firstPretriggerSample -= back;
  }
}

// copied is updated after each record, so after a timeout it tells how many corrections were
// written.
void AcquisitionStatusProcessor::getReferenceTriggerCorrections(uint64_t firstRecord, uint32_t count,
                                                                int32_t timeoutMs, int32_t* buffer,
                                                                uint64_t capacity, uint64_t* copied) {
  if (count > 0 && (buffer == nullptr || capacity < count)) {
    invalidParameter(303, "invalid reference trigger corrections buffer");
  }
  for (uint32_t i = 0; i < count; ++i) {
    waitForTrigger(firstRecord + i, timeoutMs);
    buffer[i] = (*ring_)[slotOf(firstRecord + i)].correction;
    if (copied != nullptr) *copied = i + 1;
  }
}

// Resets counters and flags, then discards every word waiting in the status FIFO; words still left
// after that read are a software fault. Ring slots are not cleared here; each is reset by the next
// record-start message for its slot.
void AcquisitionStatusProcessor::clearAndDrain() {
  oldestRecord_ = recordsCompleted_ = 0;
  recordInProgress_ = running_ = overflow_ = false;
  size_t waiting = 0;
  readInto(0, &waiting);
  size_t remaining = 0;
  if (waiting > 0) readInto(waiting, &remaining);
  if (remaining > 0) {
    raiseEngineError(qvapalerr_softwareFault, "nQVAPALS100_tStatus_kSoftwareFault", kFile, 413,
                     "status fifo should now be empty");
  }
}

}  // namespace qvmrecacq

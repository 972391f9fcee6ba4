#include "qvmrecacq/FetchManager.h"

#include <algorithm>
#include <limits>

#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "platform/Time.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"
#include "qvmrecacq/AcquisitionStatusProcessor.h"
#include "qvmrecacq/CommandControlInterface.h"
#include "qvmrecacq/EngineErrors.h"
#include "qvmrecacq/SaturatingMath.h"

namespace qvmrecacq {

namespace {

using saturating::times;

constexpr const char* kFile = "qvmrecacq/FetchManager";
constexpr uint64_t kInitialFifoElements = 0x40000;
constexpr uint64_t kMaxRequestSamples = 0xFFFFFFFF;
constexpr uint32_t kLeastFifoTimeoutMs = 10000;
constexpr uint64_t kMaxRecordsPerFetch = 0x7FFFFFFF;

[[noreturn]] void invalidParameter(int32_t line, const char* message) {
  raiseEngineError(qvapalerr_invalidParameter, "nQVAPALS100_tStatus_kInvalidParameter", kFile, line, message);
}

}  // namespace

FetchManager::FetchManager(CommandControlInterface* control, AcquisitionStatusProcessorInterface* processor,
                           qvisl::Fifo<uint8_t>* fetchFifo, RecordRing* ring, TimestampStore* timestamps,
                           PendingRequestQueue* pending)
    : control_(control),
      processor_(processor),
      fifo_(fetchFifo),
      ring_(ring),
      timestamps_(timestamps),
      pending_(pending) {
  fifo_.configure(kInitialFifoElements);
}

void FetchManager::setAcquisitionSettings(const AcquisitionSettings& settings) {
  static_cast<AcquisitionSettings&>(settings_) = settings;
}

void FetchManager::setTraits(const HardwareTraits& traits) {
  traits_ = traits;
  fifo_.setTraits(traits);
}

void FetchManager::clear() {
  current_ = CurrentFetch{};
  fifo_.drain();
  requests_.clear();
}

uint64_t FetchManager::bytesPerTime() const {
  return uint64_t{traits_.samplesPerTime} * traits_.sampleWidthBytes;
}

void FetchManager::transferShape(uint64_t& timesPerWord, uint64_t& widthFactor) const {
  const uint64_t bitsPerTime = uint64_t{traits_.samplesPerTime} * traits_.sampleWidthBits;
  timesPerWord = bitsPerTime != 0 ? traits_.transferWidthBits / bitsPerTime : 0;
  // Traits set without the hardware's check may leave no whole sample time in a transfer word.
  if (timesPerWord == 0 || bytesPerTime() == 0) {
    raiseEngineError(qvmxl::kErrorHardwareTraitsInconsistent, "qvmxl::kErrorHardwareTraitsInconsistent",
                     kFile, 45, "sample traits do not fit a transfer word");
  }
  widthFactor = traits_.transferWidthBits < bitsPerTime ? bitsPerTime / traits_.transferWidthBits : 1;
}

uint64_t FetchManager::fillBytes(uint64_t samples) const {
  uint64_t t = 0;
  uint64_t factor = 0;
  transferShape(t, factor);
  return (t - samples % t) % t * factor * bytesPerTime();
}

void FetchManager::requestRecordData(uint64_t record, uint64_t offset, uint64_t samples,
                                     const RequestOptions& options) {
  if (samples > kMaxRequestSamples) {
    QVMRECACQ_RAISE(kErrorFetchSizeTooLarge, kFile, 52, "requested fetch size is too large");
  }
  const uint64_t fill = fillBytes(samples);
  if (settings_.recordSlotCount == 0 || settings_.recordAreaWords == 0 || traits_.memoryWordSize == 0) {
    invalidParameter(56, "no record slots configured");
  }
  const uint64_t index = record % settings_.recordSlotCount;
  if (index >= ring_->size() || index >= timestamps_->size()) {
    invalidParameter(58, "record ring smaller than the record slots configured");
  }
  RecordSlot& slot = (*ring_)[index];
  slot.requestedEnd = offset + samples;
  const std::vector<uint64_t>& list = (*timestamps_)[index];
  std::vector<uint64_t> stamps(list.begin(),
                               list.begin() + std::min<size_t>(slot.timestampCount, list.size()));

  const uint64_t absolute = offset * traits_.memoryUnitsPerTime + slot.startAddress;
  const uint64_t inArea = absolute % (uint64_t{traits_.memoryWordSize} * settings_.recordAreaWords);
  nQVAPALS100::tStatus status;
  control_->writeFetchRequest({slot.areaStart, inArea, samples * traits_.memoryUnitsPerTime, absolute, record,
                               options.optionFlag, options.optionValue},
                              status);
  qverr_throwIfApalError(status);
  // The status side reads only the record and offset of its entry: the timestamps go to the read side alone.
  pending_->push_back({samples, record, offset, fill, {}});
  requests_.push_back({samples, record, offset, fill, std::move(stamps)});
}

void FetchManager::readRequestedData(uint64_t largestSampleCount, bool checkOverflow, int32_t timeoutMs,
                                     uint8_t** data, uint64_t* elements, FetchChunk* chunk, bool* chunkDone,
                                     uint32_t* sampleWidthBytes) {
  if (chunk != nullptr && chunk->timestampsWanted > 0 &&
      (chunk->timestamps == nullptr || chunk->timestampCapacity < chunk->timestampsWanted)) {
    invalidParameter(104, "invalid timestamp buffer");
  }
  if (!current_.inProgress) {
    current_.fetched = 0;
    current_.bytesRemaining = 0;
    if (!requests_.empty()) {
      FetchRequest& next = requests_.front();
      current_.requestSamples = next.sampleCount;
      current_.recordNumber = next.recordNumber;
      current_.offset = next.offset;
      current_.fillBytes = next.fillBytes;
      current_.timestamps = std::move(next.timestamps);
      current_.inProgress = true;
      requests_.pop_front();
    }
  }
  if (!current_.inProgress) {
    QVMRECACQ_RAISE(kErrorRequestNotFound, kFile, 135, "no outstanding record request found");
  }
  if (current_.bytesRemaining == 0) {
    uint64_t t = 0;
    uint64_t factor = 0;
    transferShape(t, factor);
    current_.chunkSamples = std::min(largestSampleCount, current_.requestSamples - current_.fetched);
    current_.bytesRemaining = times(times(current_.chunkSamples, factor), bytesPerTime());
  }
  uint32_t fifoTimeout = static_cast<uint32_t>(timeoutMs);
  if (timeoutMs != -1 && static_cast<int64_t>(timeoutMs) < kLeastFifoTimeoutMs)
    fifoTimeout = kLeastFifoTimeoutMs;
  uint8_t* unused = nullptr;
  fifo_.acquire(current_, fifoTimeout, data != nullptr ? data : &unused, elements, chunk, sampleWidthBytes);
  const bool done = current_.bytesRemaining == 0;
  if (chunkDone != nullptr) *chunkDone = done;
  bool complete = false;
  if (done) {
    current_.fetched += current_.chunkSamples;
    complete = current_.fetched == current_.requestSamples;
    if (complete) {
      current_.inProgress = false;
      current_.skipBytes = current_.fillBytes;
    }
  }
  processor_->checkRequestStatus(complete, checkOverflow);
}

uint64_t FetchManager::getOutstandingRequestCount() {
  return requests_.size() + (current_.inProgress ? 1 : 0);
}

int FetchManager::resolveStart(const RecordInfo& info, uint32_t relativeTo, int64_t offset, bool allowBeyond,
                               uint64_t& first) const {
  first = 0;
  if (info.state == kRecordNotAcquired) return kNoData;
  if (info.state == kRecordOverwritten) return kSamplesOverwritten;
  if (info.state != kRecordInProgress && info.state != kRecordComplete)
    invalidParameter(916, "bad record status");
  const bool finite = settings_.finiteSamples != 0;
  uint64_t base = 0;
  switch (relativeTo) {
    case kRelativeToFirstSample:
      break;
    case kRelativeToReferenceTrigger:
      if (info.triggered == 0) return kNoData;
      base = info.referencePosition;
      break;
    case kRelativeToFirstPretriggerSample:
      if (info.triggered == 0) return kNoData;
      base = info.firstPretriggerSample;
      break;
    case kRelativeToMostRecentSample:
      base = info.samplesAcquired;
      break;
    case kRelativeToReadPosition:
      if (info.triggered == 0 && finite) return kNoData;
      base = info.requestedEnd == 0 && finite ? info.firstPretriggerSample : info.requestedEnd;
      break;
    default:
      invalidParameter(848, "bad FetchRelativeTo value");
  }
  first = base + static_cast<uint64_t>(offset);
  if (first > info.lastSampleIndex + 1 && !allowBeyond) {
    QVMRECACQ_RAISE(kErrorInvalidRequest, kFile, 874, "request starts past last known sample");
  }
  if (offset < 0 && static_cast<uint64_t>(-(offset + 1)) + 1 > base) {
    QVMRECACQ_RAISE(kErrorInvalidOffset, kFile, 880, "Starting sample num of request is negative");
  }
  if (offset > 0 && first < base) {
    QVMRECACQ_RAISE(kErrorInvalidOffset, kFile, 886, "Starting sample num of request is negative");
  }
  if (info.samplesAcquired == 0) return kNoData;
  if (first < info.firstValidSample) return kSamplesOverwritten;
  if (first <= info.samplesAcquired - 1) return kSamplesReady;
  return kNoData;
}

FetchManager::Window FetchManager::resolveWindow(const RecordInfo& info, uint32_t relativeTo,
                                                 uint64_t samples, int64_t offset, bool untilLast,
                                                 bool allowBeyond) const {
  Window w;
  if (info.state == kRecordOverwritten) {
    w.state = kSamplesOverwritten;
    return w;
  }
  if (info.state != kRecordInProgress && info.state != kRecordComplete)
    invalidParameter(790, "invalid record state");
  w.state = resolveStart(info, relativeTo, offset, allowBeyond, w.first);
  if (w.state == kNoData || w.state == kSamplesOverwritten) return w;
  if (w.state != kSamplesReady) invalidParameter(783, "bad sample status");
  const uint64_t last = untilLast ? info.lastSampleIndex : info.samplesAcquired - 1;
  if (last < w.first) {
    QVMRECACQ_RAISE(kErrorInvalidRequest, kFile, 769, "request starts past the last known sample");
  }
  w.count = settings_.finiteSamples == 0 && untilLast ? samples : std::min(samples, last + 1 - w.first);
  return w;
}

void FetchManager::waitForSamples(uint64_t record, uint32_t relativeTo, uint64_t samples, int64_t offset,
                                  int32_t timeoutMs, RecordInfo* scratch, uint64_t* firstSample,
                                  uint64_t* samplesReady) {
  checkFetchRange(record, 1, relativeTo, samples, offset);
  RecordInfo local;
  RecordInfo& info = scratch != nullptr ? *scratch : local;
  uint64_t first = 0;
  uint64_t ready = 0;
  const auto report = [&] {
    if (firstSample != nullptr) *firstSample = first;
    if (samplesReady != nullptr) *samplesReady = ready;
  };
  if (samples == 0) {
    processor_->getRecordInfo(record, true, &info);
    report();
    return;
  }
  if (!processor_->isRunning()) {
    timeoutMs = 0;
  } else if (timeoutMs < -1) {
    QVMRECACQ_RAISE(kErrorInvalidTimeout, kFile, 425, "timeout val must be >= -1");
  }
  const auto attempt = [&](bool untilLast) {
    processor_->getRecordInfo(record, true, &info);
    if (info.state == kRecordNotAcquired) return Window{};
    return resolveWindow(info, relativeTo, samples, offset, untilLast, false);
  };
  const auto enough = [&](const Window& w) {
    return info.state == kRecordComplete || w.state == kSamplesOverwritten ||
           (w.state == kSamplesReady && w.count >= samples);
  };
  Window w;
  bool timedOut = false;
  if (timeoutMs == 0) {
    w = attempt(false);
  } else {
    qvapal::Timer deadline;
    deadline.setTimeout(static_cast<uint32_t>(timeoutMs));
    deadline.start();
    for (;;) {
      w = attempt(true);
      if (enough(w)) break;
      if (timeoutMs != -1 && deadline.expired()) {
        w = attempt(true);
        timedOut = !enough(w);
        break;
      }
      wait_.wait();
    }
  }
  switch (w.state) {
    case kNoData:
      if (processor_->readOverflowFlag())
        QVMRECACQ_RAISE(kErrorDataOverflow, kFile, 502, "data overflow on FPGA");
      if (timedOut) QVMRECACQ_RAISE(kErrorTimeoutError, kFile, 506, "operation timed out");
      break;
    case kSamplesOverwritten:
      QVMRECACQ_RAISE(kErrorDataOverwritten, kFile, 495, "requested data has been overwritten");
    case kSamplesReady:
      first = w.first;
      ready = w.count;
      break;
    default:
      invalidParameter(514, "bad sample status");
  }
  report();
}

uint64_t FetchManager::getSamplesAvailable(uint64_t record, uint32_t relativeTo, int64_t offset) {
  RecordInfo info;
  processor_->getRecordInfo(record, true, &info);
  switch (info.state) {
    case kRecordNotAcquired:
      QVMRECACQ_RAISE(kErrorInvalidRecordNumber, kFile, 535, "requested recordNumber is invalid");
    case kRecordOverwritten:
      QVMRECACQ_RAISE(kErrorDataOverwritten, kFile, 539, "record has been overwritten in memory");
    case kRecordInProgress:
    case kRecordComplete:
      break;
    default:
      invalidParameter(568, "bad value for record state");
  }
  const Window w = resolveWindow(info, relativeTo, 1, offset, false, true);
  switch (w.state) {
    case kNoData:
      return 0;
    case kSamplesReady:
    case kSamplesOverwritten:
      return info.samplesAcquired > w.first ? info.samplesAcquired - w.first : 0;
    default:
      invalidParameter(562, "bad value for sample state");
  }
}

void FetchManager::checkFetchRange(uint64_t record, uint64_t records, uint32_t relativeTo, uint64_t samples,
                                   int64_t offset) {
  const bool finite = settings_.finiteSamples != 0;
  if ((finite && settings_.finiteRecords != 0 &&
       (record + records < record || record + records > settings_.numberOfRecords)) ||
      records > kMaxRecordsPerFetch) {
    QVMRECACQ_RAISE(kErrorInvalidRecordsInFiniteAcquisition, kFile, 586,
                    "requested number of records is too large");
  }
  if (samples > kMaxRequestSamples) {
    QVMRECACQ_RAISE(kErrorFetchSizeTooLarge, kFile, 592, "requested fetch size is too large");
  }
  if (finite) {
    if (relativeTo == kRelativeToFirstSample && offset < 0) {
      QVMRECACQ_RAISE(kErrorInvalidOffsetRelativeToFirstSample, kFile, 599,
                      "offset must be greater than or equal to zero when fetching relative to first sample");
    }
    if (relativeTo == kRelativeToMostRecentSample && offset > 0) {
      QVMRECACQ_RAISE(
          kErrorInvalidOffsetRelativeToMostRecentSample, kFile, 603,
          "offset must be less than or equal to zero when fetching relative to most recent sample");
    }
  } else if (relativeTo == kRelativeToReferenceTrigger || relativeTo == kRelativeToFirstPretriggerSample) {
    QVMRECACQ_RAISE(kErrorRelativeToIncorrect, kFile, 608,
                    "data relative to reference trigger or first pretrigger sample cannot be fetched when "
                    "acquisition is configured for infinite samples");
  }
}

uint64_t FetchManager::convert(uint32_t dataType, uint64_t count, uint64_t bytesPerUnit, int32_t line) const {
  if (dataType > kEightByteElements) invalidParameter(line, "invalid fetchSampleDataType");
  if (dataType == kNativeSamples) return count;
  const uint64_t size = uint64_t{1} << dataType;
  if (bytesPerUnit == 0) {
    raiseEngineError(qvmxl::kErrorHardwareTraitsInconsistent, "qvmxl::kErrorHardwareTraitsInconsistent",
                     kFile, line, "sample traits do not fit a transfer word");
  }
  return bytesPerUnit >= size ? times(count, bytesPerUnit / size) : count / (size / bytesPerUnit);
}

void FetchManager::elementsForSamples(uint32_t dataType, uint64_t sampleTimes, uint64_t* elements) {
  const uint64_t n = dataType == kNativeSamples ? times(sampleTimes, traits_.samplesPerTime)
                                                : convert(dataType, sampleTimes, bytesPerTime(), 633);
  if (elements != nullptr) *elements = n;
}

void FetchManager::convertFetchCounts(uint32_t dataType, uint64_t samples, uint64_t sampleTimes,
                                      uint64_t* sampleCount, uint64_t* elementCount) {
  const uint64_t converted = convert(dataType, samples, traits_.sampleWidthBytes, 666);
  if (sampleCount != nullptr) *sampleCount = times(sampleTimes, traits_.samplesPerTime);
  if (elementCount != nullptr) *elementCount = converted;
}

void FetchManager::elementsForRequest(uint32_t dataType, int64_t samples, uint64_t* elements) {
  uint64_t count = static_cast<uint64_t>(samples);
  if (samples < 0) {
    bool done = false;
    readRequestedData(0, false, static_cast<int32_t>(kLeastFifoTimeoutMs), nullptr, nullptr, nullptr, &done,
                      nullptr);
    count = current_.requestSamples;
  }
  elementsForSamples(dataType, count, elements);
}

}  // namespace qvmrecacq

/*
 * Implements the engine facade. The constructor wires the command-control wrapper, the shared
 * queues, the ring and the timestamp store into the status processor, the fetch manager and the
 * state machine, then reads the block's traits. Each settings setter sends its part to the block
 * through checked and only afterwards copies it into settings_, so the copy holds only what the
 * block accepted. The trait setters either reread traits from the block or take the given values,
 * and then broadcast them through the state machine. prepare sizes the record storage and clears
 * the shared queues after the state machine's prepare, reset empties everything, and most data
 * calls assert the initiated state before forwarding to the processor or the fetch manager.
 */
#include "qvmrecacq/HWControl.h"

#include <limits>

#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "qvmrecacq/DataConsumerStrategyInterface.h"
#include "qvmrecacq/EngineErrors.h"

namespace qvmrecacq {

namespace {

// File tag that invalidParameter passes to every engine error raised here.
constexpr const char* kFile = "qvmrecacq/HWControl";

// One command-control call with a fresh status record, thrown when it ends negative.
template <class Call>
void checked(Call&& call) {
  nQVAPALS100::tStatus status;
  call(status);
  qverr_throwIfApalError(status);
}

// Raises the invalid-parameter engine error with this file's tag and the given line value and
// message. It never returns, so callers need no code after it.
[[noreturn]] void invalidParameter(int32_t line, const char* message) {
  raiseEngineError(qvapalerr_invalidParameter, "nQVAPALS100_tStatus_kInvalidParameter", kFile, line, message);
}

}  // namespace

// Members are built in declaration order. The queues, ring and timestamp store exist before
// processor_ and fetch_ take their addresses, and states_ comes last, so both of its listeners are
// complete when it receives them.
HWControl::HWControl(CommandControlInterface* control, qvisl::Fifo<uint64_t>* statusFifo,
                     qvisl::Fifo<uint8_t>* fetchFifo)
    : wrapper_(control),
      statusFifo_(statusFifo),
      fetchFifo_(fetchFifo),
      processor_(&wrapper_, statusFifo, &pending_, &results_, &ring_, &timestamps_),
      fetch_(&wrapper_, &processor_, fetchFifo, &ring_, &timestamps_, &pending_),
      states_({&wrapper_, &processor_, &fetch_}, this, {&processor_, &fetch_}, this, {&processor_, &fetch_}) {
  // Reads the block's traits once at construction so traits_ is filled before any setter runs. A
  // failing status throws out of the constructor.
  checked([&](nQVAPALS100::tStatus& s) { wrapper_.getTraits(traits_, s, false); });
}

// checked throws before the copy is made, so settings_ only ever holds what the block accepted.
// The cast assigns just the acquisition part of the combined settings.
void HWControl::setAcquisitionSettings(const AcquisitionSettings& settings) {
  checked([&](nQVAPALS100::tStatus& s) { wrapper_.setAcquisitionSettings(settings, s); });
  static_cast<AcquisitionSettings&>(settings_) = settings;
}

void HWControl::setEngineSettings(const EngineSettings& settings) {
  // Sends the acquisition part and then the arbitration part, each to the block and into
  // settings_. A failure in the first leaves the arbitration part unsent.
  setAcquisitionSettings(settings);
  setArbitrationSettings(settings);
}

void HWControl::setRecordSettings(const RecordSettings& settings) {
  checked([&](nQVAPALS100::tStatus& s) { wrapper_.setRecordSettings(settings, s); });
  static_cast<RecordSettings&>(settings_) = settings;
}

void HWControl::setSampleSettings(const SampleSettings& settings) {
  checked([&](nQVAPALS100::tStatus& s) { wrapper_.setSampleSettings(settings, s); });
  static_cast<SampleSettings&>(settings_) = settings;
}

void HWControl::setImmediateTriggerSettings(const ImmediateTriggerSettings& settings) {
  checked([&](nQVAPALS100::tStatus& s) { wrapper_.setImmediateTriggerSettings(settings, s); });
  static_cast<ImmediateTriggerSettings&>(settings_) = settings;
}

void HWControl::setArbitrationSettings(const ArbitrationSettings& settings) {
  checked([&](nQVAPALS100::tStatus& s) { wrapper_.setArbitrationSettings(settings, s); });
  static_cast<ArbitrationSettings&>(settings_) = settings;
}

void HWControl::setReadGrantTime(uint32_t clocks) {
  checked([&](nQVAPALS100::tStatus& s) { wrapper_.setReadGrantTime(clocks, s); });
  settings_.readGrantTime = clocks;
}

void HWControl::setWriteGrantTime(uint32_t clocks) {
  checked([&](nQVAPALS100::tStatus& s) { wrapper_.setWriteGrantTime(clocks, s); });
  settings_.writeGrantTime = clocks;
}

void HWControl::setMemoryTraits(const MemoryTraits& traits, bool readFromHardware) {
  // From hardware, the block rereads its memory traits and traits_ is refilled from it. Otherwise
  // the given values are copied and memoryUnitsPerTime is derived here: for example, memoryTrait23
  // of 4 and memoryTrait26 of 2 give 8.
  if (readFromHardware) {
    checked([&](nQVAPALS100::tStatus& s) { wrapper_.readMemoryTraits(s); });
    checked([&](nQVAPALS100::tStatus& s) { wrapper_.getTraits(traits_, s, false); });
  } else {
    static_cast<MemoryTraits&>(traits_) = traits;
    traits_.memoryUnitsPerTime = traits.memoryTrait23 * traits.memoryTrait26;
  }
  // Both paths end by pushing the whole trait set through the state machine so that its listeners
  // see the change.
  states_.broadcastTraits(traits_);
}

void HWControl::setSampleTraits(const SampleTraits& traits, bool readFromHardware) {
  if (readFromHardware) {
    checked([&](nQVAPALS100::tStatus& s) { wrapper_.readSampleTraits(s); });
    checked([&](nQVAPALS100::tStatus& s) { wrapper_.getTraits(traits_, s, false); });
  } else {
    static_cast<SampleTraits&>(traits_) = traits;
  }
  states_.broadcastTraits(traits_);
}

void HWControl::getTraits(HardwareTraits& traits, bool refresh) {
  // refresh is passed through to the wrapper, and the caller's copy is written only if the read
  // succeeded.
  checked([&](nQVAPALS100::tStatus& s) { wrapper_.getTraits(traits_, s, refresh); });
  traits = traits_;
}

void HWControl::sizeRecordStorage() {
  // There is one ring slot and one timestamp list per record slot, and each list holds
  // timestampsPerRecord entries.
  const uint64_t slots = settings_.recordSlotCount;
  const uint32_t perRecord = settings_.timestampsPerRecord;
  const bool grew = slots > ring_.size();
  ring_.resize(slots);
  timestamps_.resize(slots);
  // The lists are only ever resized together, so checking the first one is enough. For example, 8
  // slots shrunk to 4 with the same per-record count returns here. Growing from 4 to 8 resizes
  // every list, which gives the four new, empty ones their length.
  if (!grew && !timestamps_.empty() && timestamps_.front().size() == perRecord) return;
  for (std::vector<uint64_t>& list : timestamps_) list.resize(perRecord);
}

void HWControl::prepare() {
  states_.assertState(1);
  // Records live in slot record mod recordSlotCount: without slots there is nowhere to put one.
  if (settings_.recordSlotCount == 0) invalidParameter(152, "no record slots configured");
  // Storage is sized before the state machine's prepare, from the settings stored at this moment.
  sizeRecordStorage();
  states_.prepare();
  // The drains emptied both FIFOs: no answer to an older request can come any more.
  pending_.clear();
  results_.clear();
}

// The state machine resets first. The ring and timestamp store are then emptied completely, so the
// next prepare sees growth and gives every list its length.
void HWControl::reset() {
  states_.reset();
  ring_.clear();
  timestamps_.clear();
  pending_.clear();
  results_.clear();
}

void HWControl::requestStatus() {
  checked([&](nQVAPALS100::tStatus& s) { wrapper_.requestStatus(s); });
}

void HWControl::getProgress(bool checkOverflow, AcquisitionProgress* progress) {
  processor_.getProgress(checkOverflow, progress);
}

void HWControl::getTimestampsPerRecord(uint64_t* count) {
  // A null count is ignored, and the value reported is the stored setting rather than one read
  // from the block.
  if (count != nullptr) *count = settings_.timestampsPerRecord;
}

void HWControl::getRecordTimestamps(uint64_t record, uint64_t* buffer, uint64_t capacity, uint64_t* count) {
  // From here on, most data calls assert the initiated state before delegating.
  states_.assertState(kInitiated);
  processor_.getRecordTimestamps(record, buffer, capacity, count);
}

void HWControl::adjustReferenceTriggers(uint64_t firstRecord, const int64_t* adjustments, uint64_t count,
                                        int32_t timeoutMs) {
  states_.assertState(kInitiated);
  processor_.adjustReferenceTriggers(firstRecord, adjustments, count, timeoutMs);
}

void HWControl::getReferenceTriggerCorrections(uint64_t firstRecord, uint32_t count, int32_t timeoutMs,
                                               int32_t* buffer, uint64_t capacity, uint64_t* copied) {
  states_.assertState(kInitiated);
  processor_.getReferenceTriggerCorrections(firstRecord, count, timeoutMs, buffer, capacity, copied);
}

void HWControl::requestRecordData(uint64_t record, uint64_t firstSample, uint64_t samples,
                                  const RequestOptions& options) {
  states_.assertState(kInitiated);
  fetch_.requestRecordData(record, firstSample, samples, options);
}

void HWControl::readRequestedData(uint64_t largestSampleCount, bool checkOverflow, int32_t timeoutMs,
                                  uint8_t** data, uint64_t* elements, FetchChunk* chunk, bool* chunkDone,
                                  uint32_t* sampleWidthBytes) {
  states_.assertState(kInitiated);
  fetch_.readRequestedData(largestSampleCount, checkOverflow, timeoutMs, data, elements, chunk, chunkDone,
                           sampleWidthBytes);
}

void HWControl::releaseData(uint64_t elements) {
  states_.assertState(kInitiated);
  fetch_.releaseData(elements);
}

void HWControl::getOutstandingRequestCount(uint64_t* count) {
  states_.assertState(kInitiated);
  const uint64_t n = fetch_.getOutstandingRequestCount();
  if (count != nullptr) *count = n;
}

void HWControl::waitForSamples(uint64_t record, uint32_t relativeTo, uint64_t samples, int64_t offset,
                               int32_t timeoutMs, uint64_t* firstSample, uint64_t* samplesReady) {
  states_.assertState(kInitiated);
  // Lives only for this call; nothing of it is kept after the fetch manager returns.
  RecordInfo scratch;
  fetch_.waitForSamples(record, relativeTo, samples, offset, timeoutMs, &scratch, firstSample, samplesReady);
}

void HWControl::getSamplesAvailable(uint64_t record, uint32_t relativeTo, int64_t offset, uint64_t* samples) {
  // There is no state check here, unlike the neighbouring fetch calls, and a null samples pointer
  // just drops the result.
  const uint64_t n = fetch_.getSamplesAvailable(record, relativeTo, offset);
  if (samples != nullptr) *samples = n;
}

void HWControl::checkFetchRange(uint64_t record, uint64_t records, uint32_t relativeTo, uint64_t samples,
                                int64_t offset) {
  states_.assertState(kInitiated);
  fetch_.checkFetchRange(record, records, relativeTo, samples, offset);
}

void HWControl::elementsForSamples(uint32_t dataType, uint64_t samples, uint64_t* elements) {
  states_.assertState(kInitiated);
  fetch_.elementsForSamples(dataType, samples, elements);
}

void HWControl::convertFetchCounts(uint32_t dataType, uint64_t samples, uint64_t sampleTimes,
                                   uint64_t* sampleCount, uint64_t* elementCount) {
  states_.assertState(kInitiated);
  fetch_.convertFetchCounts(dataType, samples, sampleTimes, sampleCount, elementCount);
}

void HWControl::elementsForRequest(uint32_t dataType, int64_t samples, uint64_t* elements) {
  states_.assertState(kInitiated);
  fetch_.elementsForRequest(dataType, samples, elements);
}

void HWControl::getOverflowFlag(uint8_t* overflow) {
  states_.assertState(kInitiated);
  const bool flag = processor_.readOverflowFlag();
  if (overflow != nullptr) *overflow = flag ? 1 : 0;
}

void HWControl::setWaitStrategy(int32_t kind) {
  // The same kind goes to both the processor and the fetch manager, so they keep the same kind.
  // There is no state check.
  processor_.setWaitStrategy(kind);
  fetch_.setWaitStrategy(kind);
}

void HWControl::getPendingFpgaRequestCount(uint64_t* count) {
  states_.assertState(kInitiated);
  // Counts the entries in the pending-request queue shared by the processor and the fetch manager;
  // prepare and reset empty it.
  if (count != nullptr) *count = pending_.size();
}

void HWControl::readRequestIntoConsumer(int32_t timeoutMs, DataConsumerStrategyInterface* consumer,
                                        FetchChunk* chunk) {
  if (consumer == nullptr) invalidParameter(455, "invalid data consumer");
  bool done = false;
  while (!done) {
    uint8_t* data = nullptr;
    uint64_t elements = 0;
    // The read has no cap on chunk size, always checks for overflow and asks for no sample-width
    // output. Each chunk goes to the consumer and is released before the next read, until
    // chunkDone is set. An exception from a read leaves the loop with the earlier chunks already
    // consumed and released.
    readRequestedData(std::numeric_limits<uint64_t>::max(), true, timeoutMs, &data, &elements, chunk, &done,
                      nullptr);
    consumer->consume(data, elements, 0);
    releaseData(elements);
  }
}

}  // namespace qvmrecacq

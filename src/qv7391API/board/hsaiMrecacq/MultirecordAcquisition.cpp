/*
 * Connects the multi-record acquisition engine to the board. The constructor looks for the
 * acquisition block under the board context; if found it builds command control over the block,
 * reads the hardware traits to learn the status and fetch FIFO numbers, opens those FIFOs by name,
 * and builds the engine and a settings calculator over them. Without the block every member stays
 * empty and each acquisition or fetch operation fails through requireConfigured. configure and
 * computeMemoryLimits both start from the stored settings_, and fetch waits for samples through
 * waitForData before requesting and streaming them into a consumer.
 */
#include "hsaiMrecacq/MultirecordAcquisition.h"

#include <string>

#include "errors/ApalStatus.h"
#include "platform/Time.h"
#include "qvifw/ContextInterface.h"
#include "qvisl/BitfileVurShared.h"
#include "qvisl/FifoFpgaHw.h"
#include "qvmrecacq/CommandControl.h"
#include "qvmrecacq/EngineErrors.h"
#include "qvmrecacq/FetchRecords.h"
#include "qvmrecacq/HWControl.h"
#include "qvmrecacq/SettingsCalculator.h"

namespace hsaiMrecacq {

namespace {

constexpr const char* kFile = "hsaiMrecacq/MultirecordAcquisition";
constexpr uint16_t kAcquisitionBlock = 100;
constexpr int32_t kAnyKind = -1;
constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x80070057);
constexpr int32_t kTriggerNotReceived = static_cast<int32_t>(0xBFFA4016);
constexpr uint64_t kConfiguredStatusFifoRecords = 100000;
constexpr uint32_t kConfiguredTimestamps = 4;
constexpr uint64_t kDefaultStatusFifoRecords = 10000;

// Parameters before the first configure: one finite record of 1000 samples and the default status
// FIFO depth; later calls start from whatever settings_ holds and overwrite the sizing fields.
qvmrecacq::AcquisitionParameters defaultParameters() {
  qvmrecacq::AcquisitionParameters p;
  p.numberOfRecords = 1;
  p.numberOfSamples = 1000;
  p.finiteSamples = 1;
  p.finiteRecords = 1;
  p.statusFifoDepth = kDefaultStatusFifoRecords;
  p.readGrantTime = p.writeGrantTime = p.readEvictionTime = p.writeEvictionTime = 100;
  return p;
}

// True for positions that only exist once a reference trigger has arrived; waitForData then also
// requires the trigger and raises if the record runs without one.
bool relativeToTrigger(uint32_t relativeTo) {
  return relativeTo == qvmrecacq::kRelativeToReferenceTrigger ||
         relativeTo == qvmrecacq::kRelativeToFirstPretriggerSample;
}

}  // namespace

MultirecordAcquisition::MultirecordAcquisition(uint32_t session, qvifw::InstructionTarget* bus,
                                               qvifw::ContextInterface* board)
    : settings_(defaultParameters()) {
  // The lookup has its own status so a missing block is not thrown as an error; a null board or
  // bus skips the search and likewise leaves the binding unconfigured.
  nQVAPALS100::tStatus lookup;
  qvifw::ContextInterface* block =
      board != nullptr && bus != nullptr ? board->findChild(kAcquisitionBlock, 0, lookup) : nullptr;
  // A bitfile without the block leaves the binding unconfigured; that is no failure.
  if (lookup.isError() || block == nullptr) return;

  nQVAPALS100::tStatus status;
  // Unlike the lookup, failures from here on throw, and whatever was already built is freed as the
  // constructor unwinds.
  auto control = std::make_unique<qvmrecacq::CommandControl>(*block, *bus, status);
  qverr_throwIfApalError(status);
  qvmrecacq::HardwareTraits traits;
  // The traits carry the FIFO numbers used to form the two resource names below.
  control->getTraits(traits, status, false);
  qverr_throwIfApalError(status);

  const std::string statusName = "acq.status fifo " + std::to_string(traits.statusFifoNumber);
  const std::string fetchName = "acq.fetch fifo " + std::to_string(traits.fetchFifoNumber);
  qvisl::BitfileVurShared bitfile(session);
  statusFifo_ = std::make_unique<qvisl::FifoFpgaHw<uint64_t>>(
      session, bitfile.findResource(statusName.c_str(), kAnyKind));
  fetchFifo_ = std::make_unique<qvisl::FifoFpgaHw<uint8_t>>(
      session, bitfile.findResource(fetchName.c_str(), kAnyKind));
  // The command control moves into its member only after both FIFOs were found. HWControl is given
  // raw pointers to these three members; as declared, hwControl_ is destroyed before them.
  commandControl_ = std::move(control);
  hwControl_ =
      std::make_unique<qvmrecacq::HWControl>(commandControl_.get(), statusFifo_.get(), fetchFifo_.get());
  // The trait provider is the engine object itself, held as a non-owning pointer.
  traitProvider_ = hwControl_.get();
  calculator_ = std::make_unique<qvmrecacq::SettingsCalculator>(traits);
}

// Aborts a configured acquisition on destruction; any exception is swallowed because a destructor
// must not throw.
MultirecordAcquisition::~MultirecordAcquisition() {
  if (!isConfigured()) return;
  try {
    hwControl_->abort();
  } catch (...) {
    // Going away regardless; the block is reset by the next session.
  }
}

// All or none in practice: only the constructor's complete path sets these members, and none of
// them is cleared later.
bool MultirecordAcquisition::isConfigured() const {
  return statusFifo_ && fetchFifo_ && commandControl_ && hwControl_ && traitProvider_ != nullptr &&
         calculator_;
}

void MultirecordAcquisition::requireConfigured(int32_t line) const {
  if (!isConfigured())
    qverr_raise(qvapalerr_resourceNotFound, "nQVAPALS100_tStatus_kResourceNotFound", kFile, line);
}

// Prepares, then starts, the acquisition through the engine; if prepare throws, initiate is never
// sent.
void MultirecordAcquisition::initiate() {
  requireConfigured(133);
  hwControl_->prepare();
  hwControl_->initiate();
}

void MultirecordAcquisition::reset() {
  requireConfigured(146);
  hwControl_->reset();
}

void MultirecordAcquisition::abort() {
  requireConfigured(158);
  hwControl_->abort();
}

// Copies the stored parameters, overrides the sizing fields with the caller's values and fixed
// choices (finite, 100000 status records, 4 timestamps per record), then refreshes memory traits,
// rebuilds the calculator from the traits just read and sends the computed settings to the engine.
// The limits the calculator derived are reported through the optional out pointers.
void MultirecordAcquisition::configure(uint64_t records, uint64_t samplesPerRecord,
                                       uint64_t pretriggerSamples, uint64_t padding, bool recordsMustFit,
                                       uint64_t* maxRecords, uint64_t* maxSamplesPerRecord) {
  requireConfigured(181);
  qvmrecacq::AcquisitionParameters p = settings_;
  p.numberOfRecords = records;
  p.numberOfSamples = samplesPerRecord;
  p.pretriggerSamples = pretriggerSamples;
  p.recordPadding = padding;
  p.recordsMustFit = recordsMustFit ? 1 : 0;
  p.finiteSamples = p.finiteRecords = 1;
  p.statusFifoDepth = kConfiguredStatusFifoRecords;
  p.timestampsPerRecord = kConfiguredTimestamps;

  // Memory traits are set before the traits are read, so the read reflects whatever that call
  // changes.
  hwControl_->setMemoryTraits({}, true);
  qvmrecacq::HardwareTraits traits;
  traitProvider_->getTraits(traits, false);

  settings_ = p;
  calculator_ = std::make_unique<qvmrecacq::SettingsCalculator>(traits);
  qvmrecacq::DerivedParameters derived;
  qvmrecacq::AcquisitionSettings acquisition;
  calculator_->compute(p, true, derived, acquisition);
  derived_ = derived;
  hwControl_->setAcquisitionSettings(acquisition);
  // Engine calls in this order: settings, configure all, status FIFO depth taken from the derived
  // parameters, then sample traits.
  hwControl_->configureAll(true);
  hwControl_->setStatusFifoDepth(derived_.statusFifoDepth);
  hwControl_->setSampleTraits({}, true);
  if (maxRecords != nullptr) *maxRecords = derived_.maxRecords;
  if (maxSamplesPerRecord != nullptr) *maxSamplesPerRecord = derived_.maxSamplesPerRecord;
}

// Reads the memory size from the hardware traits on each call; nothing is cached.
uint64_t MultirecordAcquisition::getOnboardMemorySize() {
  requireConfigured(228);
  qvmrecacq::HardwareTraits traits;
  traitProvider_->getTraits(traits, false);
  return traits.memorySize;
}

// Planning only: works on local copies of the traits and settings, so the hardware configuration,
// settings_ and calculator_ stay as they are.
MemoryLimits MultirecordAcquisition::computeMemoryLimits(uint64_t records, uint64_t samplesPerRecord,
                                                         uint64_t pretriggerSamples, uint64_t padding,
                                                         int32_t enabledChannels) {
  requireConfigured(260);
  qvmrecacq::HardwareTraits t;
  traitProvider_->getTraits(t, false);
  // A nonzero channel count spreads the per-clock product over the channels. Example:
  // memoryTrait24 = 2 and memoryTrait26 = 4 give 8; with 2 channels trait24 becomes 4, trait26
  // becomes 2 and memoryUnitsPerTime 2 × memoryTrait23; 3 channels raise invalid argument since 8
  // % 3 ≠ 0. Zero keeps the traits as read.
  if (enabledChannels != 0) {
    const uint32_t perClock = t.memoryTrait24 * t.memoryTrait26;
    const uint32_t channels = static_cast<uint32_t>(enabledChannels);
    // A negative count would wrap into a huge divisor: refused like one that does not divide.
    if (enabledChannels < 0 || perClock % channels != 0) {
      qvmrecacq::raiseEngineError(kInvalidArgument, "-2147024809", kFile, 278,
                                  "one or more arguments are invalid");
    }
    t.memoryTrait24 = perClock / channels;
    t.memoryUnitsPerTime = channels * t.memoryTrait23;
    t.memoryTrait26 = channels;
  }
  // Uses the default status depth and no timestamps, and forces recordsMustFit, whatever configure
  // stored.
  qvmrecacq::AcquisitionParameters p = settings_;
  p.numberOfRecords = records;
  p.numberOfSamples = samplesPerRecord;
  p.pretriggerSamples = pretriggerSamples;
  p.recordPadding = padding;
  p.finiteSamples = p.finiteRecords = 1;
  p.recordsMustFit = 1;
  p.statusFifoDepth = kDefaultStatusFifoRecords;
  p.timestampsPerRecord = 0;
  qvmrecacq::DerivedParameters derived;
  qvmrecacq::AcquisitionSettings settings;
  // A throwaway calculator built from the adjusted traits; the member calculator stays as
  // configure left it.
  qvmrecacq::SettingsCalculator(t).compute(p, false, derived, settings);
  MemoryLimits limits;
  limits.recordSlotCount = settings.recordSlotCount;
  limits.recordAreaWords = settings.recordAreaWords;
  limits.numberOfRecords = settings.numberOfRecords;
  limits.maxRecords = derived.maxRecords;
  limits.maxSamplesPerRecord = derived.maxSamplesPerRecord;
  // The aligned values are the sample counts after the calculator adjusted them.
  limits.alignedSamples = derived.numberOfSamples;
  limits.alignedPretriggerSamples = derived.pretriggerSamples;
  return limits;
}

qvmrecacq::AcquisitionProgress MultirecordAcquisition::getProgress() {
  requireConfigured(336);
  // Zero-initialised so fields the engine leaves unset read as zero.
  qvmrecacq::AcquisitionProgress progress{};
  hwControl_->getProgress(true, &progress);
  return progress;
}

uint64_t MultirecordAcquisition::getTimestampsPerRecord() {
  requireConfigured(374);
  uint64_t count = 0;
  hwControl_->getTimestampsPerRecord(&count);
  return count;
}

void MultirecordAcquisition::getRecordTimestamps(uint64_t record, std::vector<uint64_t>& words,
                                                 uint64_t* count) {
  requireConfigured(391);
  // The vector's current size is the capacity, so the caller sizes it before the call; the engine
  // writes through its data pointer.
  hwControl_->getRecordTimestamps(record, words.data(), words.size(), count);
}

uint64_t MultirecordAcquisition::getSamplesAvailable(uint64_t record, uint32_t relativeTo, int64_t offset) {
  requireConfigured(494);
  uint64_t samples = 0;
  hwControl_->getSamplesAvailable(record, relativeTo, offset, &samples);
  return samples;
}

void MultirecordAcquisition::configureFetchFifo(uint64_t elements) {
  requireConfigured(513);
  hwControl_->configureFetchFifo(elements);
}

void MultirecordAcquisition::adjustReferenceTriggers(uint64_t firstRecord,
                                                     const std::vector<int64_t>& adjustments,
                                                     int32_t timeoutMs) {
  requireConfigured(528);
  hwControl_->adjustReferenceTriggers(firstRecord, adjustments.data(), adjustments.size(), timeoutMs);
}

// Waits until the record has the requested samples from the position chosen by relativeTo and
// offset, or is complete, or the acquisition is done, and reports the first sample and ready
// count. It then raises for a missing trigger or overwritten data. It does not check configuration
// itself; fetch, its caller, does.
void MultirecordAcquisition::waitForData(uint64_t record, uint32_t relativeTo, uint64_t samples,
                                         int64_t offset, int32_t timeoutMs, uint64_t& first,
                                         uint64_t& ready) {
  qvmrecacq::RecordInfo info;
  // Zero timeout: a single non-blocking query, without the loop's completion checks.
  if (timeoutMs == 0) {
    hwControl_->waitForSamples(record, relativeTo, samples, offset, 0, &first, &ready);
    hwControl_->getRecordInfo(record, &info);
  } else if (timeoutMs < -1) {
    QVMRECACQ_RAISE(kErrorInvalidTimeout, kFile, 721, "timeout val must be >= -1");
  } else {
    // For -1 no expiry is ever computed, so the loop waits until one of its exit conditions holds.
    qvmrecacq::AcquisitionProgress progress{};
    hwControl_->getProgress(true, &progress);
    // Sampled once before the loop: if the acquisition had already finished, the loop exits after
    // its first pass.
    const bool done = progress.done != 0;
    qvapal::Timer deadline;
    deadline.setTimeout(static_cast<uint32_t>(timeoutMs));
    deadline.start();
    for (;;) {
      // Expiry is read before the wait, so after the deadline passes one more wait and check run
      // before the timeout is raised.
      const bool expired = timeoutMs != -1 && deadline.elapsed() >= static_cast<uint64_t>(timeoutMs);
      hwControl_->waitForSamples(record, relativeTo, samples, offset, timeoutMs, &first, &ready);
      info = qvmrecacq::RecordInfo{};
      hwControl_->getRecordInfo(record, &info);
      // Enough only when the samples from `first` on exist; no unsigned wrap may count as enough.
      const bool acquired = info.samplesAcquired >= first && info.samplesAcquired - first >= samples &&
                            (!relativeToTrigger(relativeTo) || info.triggered != 0);
      // Example for the check above: first = 100, samplesAcquired = 150 and samples = 40 give 50 ≥
      // 40, enough; samplesAcquired = 90 fails the first test instead of wrapping to a huge
      // difference.
      if (done || info.state == qvmrecacq::kRecordComplete || acquired) break;
      if (expired) QVMRECACQ_RAISE(kErrorTimeoutError, kFile, 713, "operation timed out");
    }
  }
  // A record being written or already complete must, for trigger-relative positions, have seen its
  // trigger; otherwise trigger-not-received is raised even though the wait ended.
  const bool acquiring =
      info.state == qvmrecacq::kRecordInProgress || info.state == qvmrecacq::kRecordComplete;
  if (acquiring && relativeToTrigger(relativeTo) && info.triggered == 0) {
    qvmrecacq::raiseEngineError(kTriggerNotReceived, "-1074118634", kFile, 737, nullptr);
  }
  if (info.state == qvmrecacq::kRecordOverwritten) {
    QVMRECACQ_RAISE(kErrorDataOverwritten, kFile, 746, "requested data has been overwritten");
  }
  // With no samples requested no data moves, so first is computed here: the record position chosen
  // by relativeTo plus the offset, with base 0 for any other position. Example: reference position
  // 500 and offset -20 give 480, the signed offset added in two's complement.
  if (samples == 0) {
    uint64_t base = 0;
    if (relativeTo == qvmrecacq::kRelativeToReferenceTrigger) base = info.referencePosition;
    if (relativeTo == qvmrecacq::kRelativeToFirstPretriggerSample) base = info.firstPretriggerSample;
    if (relativeTo == qvmrecacq::kRelativeToMostRecentSample) base = info.samplesAcquired;
    first = base + static_cast<uint64_t>(offset);
  }
}

// Fetches one record's samples into a consumer: checks arguments, sets sample traits and waits for
// data; when samples are ready it requests them and streams them, with the record's timestamps,
// through the engine.
void MultirecordAcquisition::fetch(uint64_t record, uint32_t relativeTo, uint64_t samples, int32_t timeoutMs,
                                   int64_t offset, qvmrecacq::DataConsumerStrategyInterface* consumer,
                                   uint64_t* firstSample, uint64_t* timestamps, uint64_t capacity,
                                   uint64_t timestampsWanted, uint64_t* timestampsCopied) {
  requireConfigured(555);
  // The timestamp buffer is required even when no samples are fetched, since timestamps are copied
  // on both paths.
  if (timestamps == nullptr)
    qverr_raise(qvapalerr_softwareFault, "nQVAPALS100_tStatus_kSoftwareFault", kFile, 559);
  // Checked before a request goes out: a request left unread would stall the fetch FIFO.
  if (consumer == nullptr && samples > 0) {
    qvmrecacq::raiseEngineError(qvapalerr_invalidParameter, "nQVAPALS100_tStatus_kInvalidParameter", kFile,
                                561, "invalid data consumer");
  }
  hwControl_->setSampleTraits({}, true);
  uint64_t first = 0;
  uint64_t ready = 0;
  waitForData(record, relativeTo, samples, offset, timeoutMs, first, ready);
  // Nothing ready: only the timestamps are copied and no request is sent, so firstSample reports
  // the position waitForData computed.
  if (ready == 0) {
    hwControl_->getRecordTimestamps(record, timestamps, capacity, timestampsCopied);
    if (firstSample != nullptr) *firstSample = first;
    return;
  }
  // From here a request is outstanding on the fetch FIFO.
  hwControl_->requestRecordData(record, first, ready, {});
  qvmrecacq::FetchChunk chunk;
  chunk.timestamps = timestamps;
  chunk.timestampCapacity = capacity;
  chunk.timestampsWanted = timestampsWanted;
  chunk.timestampsCopied = timestampsCopied;
  // Failures while reading are rethrown as FetchTransferError with the same code and text, so
  // callers can tell them from failures before the request went out.
  try {
    hwControl_->readRequestIntoConsumer(timeoutMs, consumer, &chunk);
  } catch (const qverr::Exception& e) {
    throw FetchTransferError(e);
  }
  // The first sample is the one the transfer reports, not the one computed while waiting.
  if (firstSample != nullptr) *firstSample = chunk.firstSample;
}

}  // namespace hsaiMrecacq

/*
 * Drives the acquisition block over a register bus. It checks that the block is the expected
 * subsystem and version, reads its hardware traits, and derives default engine settings from them.
 * Settings are kept in two copies: desired_ is changed by the setters, and written_ mirrors what
 * last reached the block. A per-group mark says whether a group's last write succeeded, so
 * writeGroup skips a group that is marked and unchanged unless forced. Commands, fetch requests
 * and status-bit reads are single register batches. Almost every method returns at once when the
 * status already holds an error, so a chain of calls can share one status and stop at the first
 * failure.
 */
#include "qvmrecacq/CommandControl.h"

#include <bit>
#include <cstddef>

#include "errors/ApalStatus.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"
#include "qvifw/ContextInterface.h"
#include "qvifw/InstructionTarget.h"
#include "qvmrecacq/EngineErrors.h"

namespace qvmrecacq {

namespace {

constexpr const char* kComponent = "qv7391API";
constexpr const char* kFile = "qvmrecacq/CommandControl";
// Every bus read and write in this file uses this one timeout.
constexpr uint32_t kTimeoutMs = 1000;
constexpr uint16_t kBlockId = 100;
constexpr uint16_t kSoftwareVersion = 3;
constexpr uint16_t kOldestSupportedVersion = 2;
constexpr uint16_t kArbitrationVersion = 3;

// Register offsets inside the acquisition block.
enum Register : uint64_t {
  kCommandRegister = 2,
  kSlotCount = 3,
  kAreaWords = 4,
  kPretrigger = 5,
  kPosttrigger = 6,
  kRecords = 7,
  kTimestamps = 8,
  kMode = 9,
  kStatus = 10,
  kWriteGrant = 11,
  kReadGrant = 12,
  kFetchStrobe = 13,
  kFetchWords = 14,
  kFetchAreaStart = 15,
  kFetchRecord = 16,
  kFetchAbsolute = 17,
  kFetchWordInArea = 18,
  kFetchLength = 19,
  kFetchOffsetInWord = 20,
  kMemorySize = 21,
  kMemoryWordSize = 22,
  kTrait23 = 23,
  kTrait24 = 24,
  kUnitsPerTrait24 = 25,
  kTrait26 = 26,
  kSampleWidth = 27,
  kTrait28 = 28,
  kFetchOptionFlag = 29,
  kFetchOptionValue = 30,
  kResidue = 31,
  kTransferWidth = 32,
  kSamplesPerTime = 33,
  kTrait23Copy = 34,
  kTrait37PerUnit = 35,
  kTrait26Copy = 36,
  kTrait37 = 37,
  kImmediateTriggers = 38,
  kFetchFifo = 39,
  kStatusFifo = 40,
  kWriteEviction = 41,
  kReadEviction = 42,
  kArbitrationMode = 43,
};

// Each command is a distinct single bit. They are written to the command register one word at a
// time rather than combined.
enum Command : uint64_t {
  kCommandReset = 1,
  kCommandStart = 2,
  kCommandAbort = 4,
  kCommandStatusRequest = 8,
  kCommandBeforeStart = 16,
  kCommandAfterSamples = 32,
};

// A set flag and its negation in neighbouring bits.
uint64_t flagPair(uint8_t flag, unsigned bit) { return flag != 0 ? uint64_t{1} << bit : uint64_t{2} << bit; }

}  // namespace

CommandControl::CommandControl(qvifw::ContextInterface& context, qvifw::InstructionTarget& bus,
                               nQVAPALS100::tStatus& status)
    : context_(&context), bus_(&bus) {
  // The identity check runs first. Both steps return early on an error status, so a wrong block
  // never has its traits read.
  checkBlockIdentity(status);
  initialise(status);
}

void CommandControl::checkBlockIdentity(nQVAPALS100::tStatus& status) {
  if (status.isError()) return;
  // Any other subsystem is refused before the version check runs.
  if (context_->getIdentity().subsystemId != kBlockId) {
    status.setCode(qvapalerr_softwareFault, kComponent, kFile, 499);
    return;
  }
  uint8_t tooOld = 0;
  uint8_t tooNew = 0;
  context_->checkCompatibility(kSoftwareVersion, kOldestSupportedVersion, 0, &tooOld, &tooNew, status);
  if (status.isError()) return;
  if (tooOld != 0) {
    status.setCode(qvmrecacq_errors::kErrorBlockTooOld, kComponent, kFile, 508);
  } else if (tooNew != 0) {
    status.setCode(qvmrecacq_errors::kErrorBlockTooNew, kComponent, kFile, 513);
  }
}

void CommandControl::initialise(nQVAPALS100::tStatus& status) {
  // Clearing both copies and every mark makes the next writeAll send every group, even one that
  // seems unchanged.
  desired_ = EngineSettings{};
  written_ = EngineSettings{};
  for (bool& mark : marks_) mark = false;
  readAllTraits(status);
  if (status.isError()) return;
  // Defaults depend on the traits just read, so they come after readAllTraits. The eviction
  // defaults are set even when the memory turns out too small, in which case desired_ keeps only
  // the partial defaults.
  const bool fits = computeDefaultSettings(desired_);
  desired_.evictionMode = 0;
  desired_.readEvictionTime = 100;
  desired_.writeEvictionTime = 100;
  if (!fits) status.setCode(qvmxl::kErrorAcquisitionMemoryTooSmall, kComponent, kFile, 134);
}

void CommandControl::readAllTraits(nQVAPALS100::tStatus& status) {
  if (status.isError()) return;
  // The position of each register here fixes its index in v below, so a reorder must change the
  // assignments too.
  static constexpr uint64_t kOrder[] = {kSampleWidth,   kTrait28,        kSamplesPerTime, kTrait23,
                                        kTrait24,       kTrait26,        kFetchFifo,      kStatusFifo,
                                        kTransferWidth, kMemoryWordSize, kMemorySize,     kTrait37};
  constexpr size_t kCount = sizeof(kOrder) / sizeof(kOrder[0]);
  qvifw::ReadInstruction reads[kCount];
  for (size_t i = 0; i < kCount; ++i) reads[i] = context_->makeReadInstruction(kOrder[i]);
  uint64_t v[kCount] = {};
  bus_->readMany(reads, kCount, v, status, kTimeoutMs);
  if (status.isError()) return;
  traits_.sampleWidthBits = static_cast<uint32_t>(v[0]);
  traits_.sampleTrait28 = static_cast<uint32_t>(v[1]);
  traits_.samplesPerTime = static_cast<uint32_t>(v[2]);
  // Rounds up to whole bytes, so 12 bits give 2 bytes and 8 bits give 1 byte.
  traits_.sampleWidthBytes = (traits_.sampleWidthBits + 7) / 8;
  traits_.memoryTrait23 = static_cast<uint32_t>(v[3]);
  traits_.memoryTrait24 = static_cast<uint32_t>(v[4]);
  traits_.memoryTrait26 = static_cast<uint32_t>(v[5]);
  traits_.fetchFifoNumber = static_cast<uint8_t>(v[6]);
  traits_.statusFifoNumber = static_cast<uint8_t>(v[7]);
  traits_.transferWidthBits = static_cast<uint32_t>(v[8]);
  traits_.memoryWordSize = static_cast<uint32_t>(v[9]);
  traits_.memorySize = v[10];
  traits_.memoryTrait37 = static_cast<uint32_t>(v[11]);
  traits_.memoryUnitsPerTime = traits_.memoryTrait23 * traits_.memoryTrait26;

  uint8_t tooOld = 0;
  uint8_t tooNew = 0;
  // A second check, against the arbitration version, decides the feature. Support is recorded only
  // when that call succeeds and the block is not too old for it.
  context_->checkCompatibility(kSoftwareVersion, kArbitrationVersion, 0, &tooOld, &tooNew, status);
  traits_.arbitrationSupported = status.isNotError() && tooOld == 0 ? 1 : 0;
  validateTraits(0, status);
}

void CommandControl::validateTraits(int mode, nQVAPALS100::tStatus& status) const {
  if (status.isError()) return;
  const HardwareTraits& t = traits_;
  bool valid = false;
  if (mode == 0) {
    // This covers the memory traits. has_single_bit rejects zero as well as non-powers of two, so
    // memoryTrait24 is never zero once this passes.
    valid = t.memoryUnitsPerTime != 0 && t.memoryWordSize != 0 && t.memoryTrait37 != 0 &&
            t.memoryTrait37 % t.memoryUnitsPerTime == 0 && std::has_single_bit(t.memoryTrait24);
  } else {
    // The fetch fill works in whole sample times per transfer word.
    valid = t.sampleWidthBits >= 1 && t.sampleWidthBits <= 32 && t.sampleWidthBytes >= 1 &&
            t.sampleWidthBytes <= 4 && t.transferWidthBits != 0 && t.samplesPerTime != 0 &&
            uint64_t{t.transferWidthBits} >= uint64_t{t.samplesPerTime} * t.sampleWidthBits;
  }
  if (!valid) status.setCode(qvmxl::kErrorHardwareTraitsInconsistent, kComponent, kFile, 640);
}

bool CommandControl::computeDefaultSettings(EngineSettings& s) const {
  // These fields are filled before the fit checks, so a false return still leaves them set, but
  // recordAreaWords stays untouched.
  s.recordSlotCount = 1;
  s.numberOfRecords = 1;
  s.finiteSamples = 1;
  s.finiteRecords = 1;
  s.auxiliaryModeFlag = 0;
  s.timestampsPerRecord = 0;
  s.pretriggerSamples = 0;
  s.posttriggerSamples = 1000;
  if (traits_.memoryUnitsPerTime == 0) return false;
  const uint32_t k = traits_.memoryWordSize / traits_.memoryUnitsPerTime;
  if (k == 0) return false;
  // 128 bits: a memory size read from the block may be anything.
  const unsigned __int128 bits = static_cast<unsigned __int128>(traits_.memorySize) * 8;
  const unsigned __int128 words = bits / traits_.memoryWordSize;
  // Enough words for the 1000 posttrigger samples plus one trait24 block, plus 3. For example,
  // word size 512 with 64 units per time gives k=8; with trait24=16 the minimum is (16+1000)/8+3 =
  // 130 words.
  const uint64_t least = ((traits_.memoryTrait24 > 1 ? uint64_t{traits_.memoryTrait24} : 0) + 1000) / k + 3;
  if (words < least) return false;
  // The word count is clamped rather than truncated when it exceeds 64 bits.
  s.recordAreaWords = words > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(words);
  s.immediateTrigger0 = s.immediateReferenceTrigger = s.immediateAdvanceTrigger = 0;
  s.readGrantTime = 100;
  s.writeGrantTime = 100;
  // The remainder of the default 1000 posttrigger samples against trait24. For example, 64 units
  // per time and trait24=16 give 64000 % 16 = 0.
  s.posttriggerResidue =
      traits_.memoryTrait24 != 0 ? traits_.memoryUnitsPerTime * 1000 % traits_.memoryTrait24 : 0;
  return true;
}

void CommandControl::getTraits(HardwareTraits& traits, nQVAPALS100::tStatus& status, bool refresh) {
  if (status.isError()) return;
  if (refresh) {
    // When the record, sample and immediate-trigger groups are marked and the written eviction
    // mode is nonzero, the arbitration mark decides. Otherwise both grant-time marks must be set.
    // Only the quick path limits the refresh to the memory and sample registers.
    const bool quick = marks_[kRecordGroup] && marks_[kSampleGroup] && marks_[kImmediateTriggerGroup] &&
                               written_.evictionMode != 0
                           ? marks_[kArbitrationGroup]
                           : marks_[kReadGrantGroup] && marks_[kWriteGrantGroup];
    if (quick) {
      readMemoryTraits(status);
      readSampleTraits(status);
    } else {
      readAllTraits(status);
    }
  }
  // The trait cache is copied out even when refresh is false or the refresh failed.
  traits = traits_;
}

void CommandControl::readMemoryTraits(nQVAPALS100::tStatus& status) {
  if (status.isError()) return;
  const qvifw::ReadInstruction reads[] = {context_->makeReadInstruction(kTrait23),
                                          context_->makeReadInstruction(kTrait24),
                                          context_->makeReadInstruction(kTrait26)};
  uint64_t v[3] = {};
  bus_->readMany(reads, 3, v, status, kTimeoutMs);
  if (status.isError()) return;
  traits_.memoryTrait23 = static_cast<uint32_t>(v[0]);
  traits_.memoryTrait24 = static_cast<uint32_t>(v[1]);
  traits_.memoryTrait26 = static_cast<uint32_t>(v[2]);
  traits_.memoryUnitsPerTime = traits_.memoryTrait23 * traits_.memoryTrait26;
  // Everything downstream divides by these words.
  validateTraits(0, status);
}

void CommandControl::readSampleTraits(nQVAPALS100::tStatus& status) {
  if (status.isError()) return;
  const qvifw::ReadInstruction reads[] = {context_->makeReadInstruction(kSampleWidth),
                                          context_->makeReadInstruction(kTrait28),
                                          context_->makeReadInstruction(kSamplesPerTime)};
  uint64_t v[3] = {};
  bus_->readMany(reads, 3, v, status, kTimeoutMs);
  if (status.isError()) return;
  traits_.sampleWidthBits = static_cast<uint32_t>(v[0]);
  traits_.sampleTrait28 = static_cast<uint32_t>(v[1]);
  traits_.samplesPerTime = static_cast<uint32_t>(v[2]);
  // Nothing is validated here. writeFetchRequest runs the sample-trait checks before these values
  // are used.
  traits_.sampleWidthBytes = (traits_.sampleWidthBits + 7) / 8;
}

void CommandControl::setAcquisitionSettings(const AcquisitionSettings& settings,
                                            nQVAPALS100::tStatus& status) {
  // Each setter overwrites only its own slice of desired_ and sends nothing. The block changes
  // only when a write method runs.
  if (status.isNotError()) static_cast<AcquisitionSettings&>(desired_) = settings;
}

void CommandControl::setRecordSettings(const RecordSettings& settings, nQVAPALS100::tStatus& status) {
  if (status.isNotError()) static_cast<RecordSettings&>(desired_) = settings;
}

void CommandControl::setSampleSettings(const SampleSettings& settings, nQVAPALS100::tStatus& status) {
  if (status.isNotError()) static_cast<SampleSettings&>(desired_) = settings;
}

void CommandControl::setImmediateTriggerSettings(const ImmediateTriggerSettings& settings,
                                                 nQVAPALS100::tStatus& status) {
  if (status.isNotError()) static_cast<ImmediateTriggerSettings&>(desired_) = settings;
}

void CommandControl::setArbitrationSettings(const ArbitrationSettings& settings,
                                            nQVAPALS100::tStatus& status) {
  if (status.isNotError()) static_cast<ArbitrationSettings&>(desired_) = settings;
}

void CommandControl::setReadGrantTime(uint32_t clocks, nQVAPALS100::tStatus& status) {
  if (status.isNotError()) desired_.readGrantTime = clocks;
}

void CommandControl::setWriteGrantTime(uint32_t clocks, nQVAPALS100::tStatus& status) {
  if (status.isNotError()) desired_.writeGrantTime = clocks;
}

void CommandControl::invalidateSampleSettings(nQVAPALS100::tStatus& status) {
  // With the mark cleared, the next writeSampleSettings sends the group even if its values match
  // written_.
  if (status.isNotError()) marks_[kSampleGroup] = false;
}

bool CommandControl::groupUnchanged(Group group) const {
  switch (group) {
    case kRecordGroup:
      // Only the group's own slice is compared. An unknown group compares as changed, so it is
      // always written.
      return static_cast<const RecordSettings&>(written_) == static_cast<const RecordSettings&>(desired_);
    case kSampleGroup:
      return static_cast<const SampleSettings&>(written_) == static_cast<const SampleSettings&>(desired_);
    case kImmediateTriggerGroup:
      return static_cast<const ImmediateTriggerSettings&>(written_) ==
             static_cast<const ImmediateTriggerSettings&>(desired_);
    case kArbitrationGroup:
      return static_cast<const ArbitrationSettings&>(written_) ==
             static_cast<const ArbitrationSettings&>(desired_);
    case kReadGrantGroup:
      return written_.readGrantTime == desired_.readGrantTime;
    case kWriteGrantGroup:
      return written_.writeGrantTime == desired_.writeGrantTime;
    default:
      return false;
  }
}

void CommandControl::adoptGroup(Group group) {
  switch (group) {
    case kRecordGroup:
      // Runs only after a successful write, so written_ never holds values the block has not
      // taken.
      static_cast<RecordSettings&>(written_) = desired_;
      break;
    case kSampleGroup:
      static_cast<SampleSettings&>(written_) = desired_;
      break;
    case kImmediateTriggerGroup:
      static_cast<ImmediateTriggerSettings&>(written_) = desired_;
      break;
    case kArbitrationGroup:
      static_cast<ArbitrationSettings&>(written_) = desired_;
      break;
    case kReadGrantGroup:
      written_.readGrantTime = desired_.readGrantTime;
      break;
    case kWriteGrantGroup:
      written_.writeGrantTime = desired_.writeGrantTime;
      break;
    default:
      break;
  }
}

void CommandControl::writeGroup(Group group, const qvifw::WriteInstruction* instructions, uint64_t count,
                                bool force, nQVAPALS100::tStatus& status) {
  if (status.isError()) return;
  if (!force && marks_[group] && groupUnchanged(group)) return;
  // The mark is cleared before the write, so a failed write leaves the group marked for resending
  // on the next call.
  marks_[group] = false;
  // waitForCompletion_ decides whether the bus waits for the batch to finish.
  bus_->writeMany(instructions, count, waitForCompletion_ ? 1 : 0, status, kTimeoutMs);
  if (status.isError()) return;
  marks_[group] = true;
  adoptGroup(group);
}

void CommandControl::writeRecordSettings(nQVAPALS100::tStatus& status, bool force) {
  if (status.isError()) return;
  const EngineSettings& d = desired_;
  const HardwareTraits& t = traits_;
  // With the defaults this is 37; see flagPair.
  const uint64_t mode =
      flagPair(d.finiteRecords, 0) | flagPair(d.finiteSamples, 2) | flagPair(d.auxiliaryModeFlag, 4);
  // For example, trait37 256 with 64 units per time gives 4. The guard keeps a zero divisor from
  // being used.
  const uint64_t perUnit = t.memoryUnitsPerTime != 0 ? t.memoryTrait37 / t.memoryUnitsPerTime : 0;
  const qvifw::WriteInstruction w[] = {
      context_->makeWriteInstruction(kUnitsPerTrait24, uint64_t{t.memoryTrait24} * t.memoryUnitsPerTime),
      context_->makeWriteInstruction(kSlotCount, d.recordSlotCount),
      context_->makeWriteInstruction(kAreaWords, d.recordAreaWords),
      context_->makeWriteInstruction(kRecords, d.numberOfRecords),
      context_->makeWriteInstruction(kMode, mode),
      context_->makeWriteInstruction(kTimestamps, d.timestampsPerRecord),
      context_->makeWriteInstruction(kTrait23Copy, t.memoryTrait23),
      context_->makeWriteInstruction(kTrait37PerUnit, perUnit),
      context_->makeWriteInstruction(kTrait26Copy, t.memoryTrait26)};
  // The count must match the nine instructions above.
  writeGroup(kRecordGroup, w, 9, force, status);
}

void CommandControl::writeSampleSettings(nQVAPALS100::tStatus& status, bool force) {
  if (status.isError()) return;
  const qvifw::WriteInstruction w[] = {
      context_->makeWriteInstruction(kPosttrigger, desired_.posttriggerSamples),
      context_->makeWriteInstruction(kPretrigger, desired_.pretriggerSamples),
      context_->makeWriteInstruction(kResidue, desired_.posttriggerResidue),
      context_->makeWriteInstruction(kCommandRegister, kCommandAfterSamples)};
  writeGroup(kSampleGroup, w, 4, force, status);
}

void CommandControl::writeImmediateTriggerSettings(nQVAPALS100::tStatus& status, bool force) {
  if (status.isError()) return;
  const uint64_t bits = flagPair(desired_.immediateTrigger0, 0) |
                        flagPair(desired_.immediateReferenceTrigger, 2) |
                        flagPair(desired_.immediateAdvanceTrigger, 4);
  const qvifw::WriteInstruction w = context_->makeWriteInstruction(kImmediateTriggers, bits);
  writeGroup(kImmediateTriggerGroup, &w, 1, force, status);
}

void CommandControl::writeArbitrationSettings(nQVAPALS100::tStatus& status, bool force) {
  if (status.isError()) return;
  // A zero eviction mode is still written on a block without arbitration; only a nonzero one is
  // refused.
  if (traits_.arbitrationSupported == 0 && desired_.evictionMode != 0) {
    status.setCode(qvapalerr_featureUnsupported, kComponent, kFile, 342);
    return;
  }
  const qvifw::WriteInstruction w[] = {
      context_->makeWriteInstruction(kReadEviction, desired_.readEvictionTime),
      context_->makeWriteInstruction(kWriteEviction, desired_.writeEvictionTime),
      context_->makeWriteInstruction(kArbitrationMode, desired_.evictionMode != 0 ? 1 : 2)};
  writeGroup(kArbitrationGroup, w, 3, force, status);
}

void CommandControl::writeReadGrantTime(nQVAPALS100::tStatus& status, bool force) {
  if (status.isError()) return;
  const qvifw::WriteInstruction w = context_->makeWriteInstruction(kReadGrant, desired_.readGrantTime);
  writeGroup(kReadGrantGroup, &w, 1, force, status);
}

void CommandControl::writeWriteGrantTime(nQVAPALS100::tStatus& status, bool force) {
  if (status.isError()) return;
  const qvifw::WriteInstruction w = context_->makeWriteInstruction(kWriteGrant, desired_.writeGrantTime);
  writeGroup(kWriteGrantGroup, &w, 1, force, status);
}

void CommandControl::writeAll(nQVAPALS100::tStatus& status, bool force) {
  if (status.isError()) return;
  // Only the last batch waits: the bus executes batches in order.
  waitForCompletion_ = false;
  writeRecordSettings(status, force);
  writeSampleSettings(status, force);
  writeImmediateTriggerSettings(status, force);
  writeReadGrantTime(status, force);
  writeWriteGrantTime(status, force);
  // waitForCompletion_ stays true afterwards, so group writes made outside writeAll wait for
  // completion.
  waitForCompletion_ = true;
  writeArbitrationSettings(status, force);
}

void CommandControl::command(uint64_t word, nQVAPALS100::tStatus& status) {
  if (status.isError()) return;
  const qvifw::WriteInstruction w = context_->makeWriteInstruction(kCommandRegister, word);
  // A single write, with no completion-wait argument.
  bus_->write(&w, 1, status, kTimeoutMs);
}

void CommandControl::start(nQVAPALS100::tStatus& status) {
  if (status.isError()) return;
  const qvifw::WriteInstruction w[] = {context_->makeWriteInstruction(kCommandRegister, kCommandBeforeStart),
                                       context_->makeWriteInstruction(kCommandRegister, kCommandStart)};
  // Before-start and start go in one batch, in that order, and the call waits for them to finish.
  bus_->writeMany(w, 2, 1, status, kTimeoutMs);
}

void CommandControl::reset(nQVAPALS100::tStatus& status) {
  // Both halves run whatever the caller's status held; it keeps its first error.
  nQVAPALS100::tStatus step;
  command(kCommandReset, step);
  status.merge(step);
  step = nQVAPALS100::tStatus{};
  // initialise re-reads every trait and rebuilds the default desired_, so settings set before the
  // reset are dropped and all groups will be rewritten.
  initialise(step);
  status.merge(step);
}

void CommandControl::abort(nQVAPALS100::tStatus& status) { command(kCommandAbort, status); }

void CommandControl::requestStatus(nQVAPALS100::tStatus& status) { command(kCommandStatusRequest, status); }

void CommandControl::writeFetchRequest(const FetchRequestRecord& request, nQVAPALS100::tStatus& status) {
  if (status.isError()) return;
  // Mode 1 checks the sample traits, which the quick refresh does not validate.
  validateTraits(1, status);
  // A failed trait refresh may have left a zero word size behind.
  if (status.isNotError() && traits_.memoryWordSize == 0) {
    status.setCode(qvmxl::kErrorHardwareTraitsInconsistent, kComponent, kFile, 640);
  }
  if (status.isError()) return;
  const uint64_t w = traits_.memoryWordSize;
  // For example, word size 64, address 100 and length 50 give offset 36, word index 1 and
  // (50+64+36-1)/64 = 2 words, because bytes 36 to 85 cross a word edge. Length 28 gives 1 word.
  const uint64_t inWord = request.addressInArea % w;
  const qvifw::WriteInstruction writes[] = {
      context_->makeWriteInstruction(kFetchAreaStart, request.recordAreaStart),
      context_->makeWriteInstruction(kFetchWordInArea, request.addressInArea / w),
      context_->makeWriteInstruction(kFetchWords, (request.length + w + inWord - 1) / w),
      context_->makeWriteInstruction(kFetchOffsetInWord, inWord),
      context_->makeWriteInstruction(kFetchLength, request.length),
      context_->makeWriteInstruction(kFetchAbsolute, request.absoluteAddress),
      context_->makeWriteInstruction(kFetchRecord, request.recordNumber),
      context_->makeWriteInstruction(kFetchOptionFlag, request.optionFlag),
      context_->makeWriteInstruction(kFetchOptionValue, request.optionValue),
      context_->makeWriteInstruction(kFetchStrobe, 1)};
  bus_->writeMany(writes, 10, 0, status, kTimeoutMs);
}

bool CommandControl::readStatusBit(unsigned bit, bool* out, nQVAPALS100::tStatus& status) {
  if (status.isError()) return false;
  if (out == nullptr) {
    status.setCode(qvapalerr_invalidParameter, kComponent, kFile, 700);
    return false;
  }
  const qvifw::ReadInstruction r = context_->makeReadInstruction(kStatus);
  uint64_t value = 0;
  bus_->read(&r, &value, status, kTimeoutMs);
  // out is written only on success, so a failed read leaves the caller's value as it was.
  if (status.isNotError()) *out = ((value >> bit) & 1) != 0;
  return status.isNotError();
}

void CommandControl::readOverflowFlag(bool* overflow, nQVAPALS100::tStatus& status) {
  // The overflow flag is bit 0 of the status register; readStatusBit2 reads bit 2.
  readStatusBit(0, overflow, status);
}

void CommandControl::readStatusBit2(bool* bit2, nQVAPALS100::tStatus& status) {
  readStatusBit(2, bit2, status);
}

}  // namespace qvmrecacq

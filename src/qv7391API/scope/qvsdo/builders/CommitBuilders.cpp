/*
 * Builders that read coerced settings through accessors created with the builder as owner, and in
 * execute send them to the board through a HardwareInterface call. Each builder keeps the hardware
 * as a pointer taken from a reference, so the hardware object must outlive it. Most execute
 * methods pass values straight through. The reference trigger builder reshapes the levels and the
 * slope, and the records builder derives the record length and a nonzero channel mask. The sample
 * clock offset and reference clock export builders may skip the call entirely.
 */
#include "qvsdo/builders/CommitBuilders.h"

#include "hardware/HardwareInterface.h"
#include "qvsdo/CommitSettingsNodeGroup.h"

namespace qvsdo {

namespace {

// The board takes a level as the signed 64-bit product of the 32-bit level word and 2^32 - 1.
double levelWord(int32_t level) { return static_cast<double>(int64_t{level} * int64_t{4294967295}); }

}  // namespace

// vertical_ is built with this builder as the owner of its seven readers, and channel_ fixes which
// board channel every execute writes.
ChannelCommitBuilder::ChannelCommitBuilder(midt::internal::DependencyInterface* parent, uint32_t channel,
                                           HardwareInterface& hardware, ChannelCommitNodeGroup& settings)
    : BuilderBase(parent, "ChannelCommitBuilder"),
      channel_(channel),
      hardware_(&hardware),
      vertical_(*this, settings) {}

ChannelCommitBuilder::~ChannelCommitBuilder() = default;

// Sends all seven vertical settings of channel_ in a single board call.
void ChannelCommitBuilder::execute() { vertical_.commit(*hardware_, channel_); }

RecordsCommitBuilder::RecordsCommitBuilder(
    midt::internal::DependencyInterface* parent, HardwareInterface& hardware,
    midt::CoercedReaderRecruiterInterface<uint64_t>& numberOfRecords,
    midt::CoercedReaderRecruiterInterface<uint64_t>& pretriggerSamples,
    midt::CoercedReaderRecruiterInterface<uint64_t>& posttriggerSamples,
    midt::CoercedReaderRecruiterInterface<bool>& enableRecordsBeyondMemory,
    midt::CoercedReaderRecruiterInterface<ChannelSet>& enabledChannels,
    midt::CoercedReaderRecruiterInterface<uint64_t>& recordPadding)
    : BuilderBase(parent, "RecordsCommitBuilder"),
      hardware_(&hardware),
      numberOfRecords_(*this, numberOfRecords),
      pretriggerSamples_(*this, pretriggerSamples),
      posttriggerSamples_(*this, posttriggerSamples),
      enableRecordsBeyondMemory_(*this, enableRecordsBeyondMemory),
      enabledChannels_(*this, enabledChannels),
      recordPadding_(*this, recordPadding) {}

RecordsCommitBuilder::~RecordsCommitBuilder() = default;

void RecordsCommitBuilder::execute() {
  // The record length sent is pretrigger plus posttrigger samples, e.g. 100 + 900 = 1000, and
  // pretrigger is also sent on its own. The flag after it is the negation of
  // enableRecordsBeyondMemory.
  const uint64_t pretrigger = pretriggerSamples_.getCoerced();
  // An empty channel set (mask 0) is sent as mask 1, with only the lowest bit set; any other mask
  // is sent unchanged.
  const uint32_t mask = enabledChannels_.getCoerced().mask;
  // The engine acquires at least one channel.
  hardware_->commitRecords(numberOfRecords_.getCoerced(), pretrigger + posttriggerSamples_.getCoerced(),
                           pretrigger, !enableRecordsBeyondMemory_.getCoerced(), mask != 0 ? mask : 1,
                           recordPadding_.getCoerced());
}

ReferenceTriggerCommitBuilder::ReferenceTriggerCommitBuilder(midt::internal::DependencyInterface* parent,
                                                             HardwareInterface& hardware,
                                                             TriggerNodeGroup& trigger)
    : BuilderBase(parent, "ReferenceTriggerCommitBuilder"),
      hardware_(&hardware),
      type_(*this, trigger.triggerType),
      slope_(*this, trigger.triggerSlope),
      windowMode_(*this, trigger.windowMode),
      lowLevel_(*this, trigger.triggerLowLevel),
      highLevel_(*this, trigger.triggerHighLevel),
      highResolution_(*this, trigger.highResolutionTrigger),
      channel_(*this, trigger.analogTriggerChannel),
      autoTrigger_(*this, trigger.autoTrigger),
      longWaitTime_(*this, trigger.autoTriggerLongWaitTime),
      shortWaitTime_(*this, trigger.autoTriggerShortWaitTime),
      coupling_(*this, trigger.triggerCoupling) {}

ReferenceTriggerCommitBuilder::~ReferenceTriggerCommitBuilder() = default;

// Builds the single slope-or-window word the board takes, and converts both levels with levelWord,
// before making one commit call.
void ReferenceTriggerCommitBuilder::execute() {
  const TriggerType type = type_.getCoerced();
  // A window trigger sends its mode in the slope's place: 1 when leaving, else 0.
  int32_t slopeOrWindow = 1;
  // An unset optional slope keeps the default of 1; a set slope sends its own value.
  if (const midt::types::OptionalTriggerSlope slope = slope_.getCoerced()) slopeOrWindow = *slope;
  if (type == kTriggerTypeWindow) {
    const midt::types::OptionalTriggerWindowMode mode = windowMode_.getCoerced();
    // For a window trigger the slope is ignored: an unset or zero mode gives 0, and any other mode
    // gives 1.
    slopeOrWindow = mode && *mode != 0 ? 1 : 0;
  }
  // The high level is passed before the low level. Example: a level of 1 is sent as 4294967295.0,
  // and a level of -2 as -8589934590.0. Both wait times are cast to int32_t.
  hardware_->commitReferenceTrigger(
      channel_.getCoerced(), type, levelWord(highLevel_.getCoerced()), levelWord(lowLevel_.getCoerced()),
      highResolution_.getCoerced(), slopeOrWindow, autoTrigger_.getCoerced(),
      static_cast<int32_t>(longWaitTime_.getCoerced()), static_cast<int32_t>(shortWaitTime_.getCoerced()),
      coupling_.getCoerced());
}

ClockingCommitBuilder::ClockingCommitBuilder(
    midt::internal::DependencyInterface* parent, HardwareInterface& hardware,
    midt::CoercedReaderRecruiterInterface<ClockingTerminal>& referenceClockSource,
    midt::CoercedReaderRecruiterInterface<double>& referenceClockRate,
    midt::CoercedReaderRecruiterInterface<ClockingTerminal>& sampleClockSource,
    midt::CoercedReaderRecruiterInterface<double>& sampleClockRate)
    : BuilderBase(parent, "Clocking Commit Builder"),
      hardware_(&hardware),
      referenceClockSource_(*this, referenceClockSource),
      referenceClockRate_(*this, referenceClockRate),
      sampleClockSource_(*this, sampleClockSource),
      sampleClockRate_(*this, sampleClockRate) {}

ClockingCommitBuilder::~ClockingCommitBuilder() = default;

void ClockingCommitBuilder::execute() {
  // Both clock sources and both rates go to the board in one call.
  hardware_->commitReferenceAndSampleClocks(referenceClockSource_.getCoerced(),
                                            referenceClockRate_.getCoerced(), sampleClockSource_.getCoerced(),
                                            sampleClockRate_.getCoerced());
}

MtickTriggerCommitBuilder::MtickTriggerCommitBuilder(
    midt::internal::DependencyInterface* parent, HardwareInterface& hardware,
    midt::CoercedReaderRecruiterInterface<bool>& startTriggerIsMtick,
    midt::CoercedReaderRecruiterInterface<bool>& isStartTriggerMaster,
    midt::CoercedReaderRecruiterInterface<bool>& referenceTriggerIsMtick,
    midt::CoercedReaderRecruiterInterface<bool>& isReferenceTriggerMaster)
    : BuilderBase(parent, "Mtick Trigger Commit Builder"),
      hardware_(&hardware),
      startTriggerIsMtick_(*this, startTriggerIsMtick),
      isStartTriggerMaster_(*this, isStartTriggerMaster),
      referenceTriggerIsMtick_(*this, referenceTriggerIsMtick),
      isReferenceTriggerMaster_(*this, isReferenceTriggerMaster) {}

MtickTriggerCommitBuilder::~MtickTriggerCommitBuilder() = default;

void MtickTriggerCommitBuilder::execute() {
  // The four Mtick flags are passed unchanged, start trigger pair first, then reference trigger
  // pair.
  hardware_->commitMtickTriggers(startTriggerIsMtick_.getCoerced(), isStartTriggerMaster_.getCoerced(),
                                 referenceTriggerIsMtick_.getCoerced(),
                                 isReferenceTriggerMaster_.getCoerced());
}

AbsoluteSampleClockOffsetCommitBuilder::AbsoluteSampleClockOffsetCommitBuilder(
    midt::internal::DependencyInterface* parent, HardwareInterface& hardware,
    midt::CoercedReaderRecruiterInterface<double>& offset,
    midt::CoercedReaderRecruiterInterface<bool>& externalSampleClockInUse,
    midt::CoercedReaderRecruiterInterface<ClockingTerminal>& referenceClockSource)
    : BuilderBase(parent, "Absolute Sample Clock Offset Commit Builder"),
      hardware_(&hardware),
      offset_(*this, offset),
      referenceClockSource_(*this, referenceClockSource),
      externalSampleClockInUse_(*this, externalSampleClockInUse) {}

AbsoluteSampleClockOffsetCommitBuilder::~AbsoluteSampleClockOffsetCommitBuilder() = default;

void AbsoluteSampleClockOffsetCommitBuilder::execute() {
  const double offset = offset_.getCoerced();
  const ClockingTerminal reference = referenceClockSource_.getCoerced();
  const bool external = externalSampleClockInUse_.getCoerced();
  // No adjustment is made when an external sample clock is in use or when there is no reference
  // source. Otherwise the offset is applied with the flag set to true.
  if (external || reference == kClockingTerminalNoSource) return;
  hardware_->adjustSampleClockOffset(offset, true);
}

ExportedReferenceClockBuilder::ExportedReferenceClockBuilder(
    midt::internal::DependencyInterface* parent, HardwareInterface& hardware,
    midt::CoercedReaderRecruiterInterface<ClockingTerminal>& terminal)
    : BuilderBase(parent, "ExportedReferenceClockBuilder"),
      hardware_(&hardware),
      terminal_(*this, terminal) {}

ExportedReferenceClockBuilder::~ExportedReferenceClockBuilder() = default;

void ExportedReferenceClockBuilder::execute() {
  const ClockingTerminal terminal = terminal_.getCoerced();
  // Before the first export, a NoSource terminal is skipped. After any commit, exported_ stays
  // true, so every later execute reaches the hardware, NoSource included.
  if (!exported_ && terminal == kClockingTerminalNoSource) return;
  hardware_->commitReferenceClockExport(terminal);
  exported_ = true;
}

}  // namespace qvsdo

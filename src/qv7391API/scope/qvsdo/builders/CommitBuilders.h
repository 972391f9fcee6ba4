// The builders of the commit root that hand coerced values to the board, one hardware call per
// resolve. They check nothing: what they read has passed the verify walk.
#pragma once

#include <cstdint>

#include "midt/Accessors.h"
#include "midt/BuilderBase.h"
#include "qvsdo/ScopeValueTypes.h"
#include "qvsdo/builders/ChannelVerticalReaders.h"

namespace qvsdo {

// Only declared, because the builders below reach these types through references and pointers
// alone; their full definitions are needed only where the builders are defined.
class HardwareInterface;
class ChannelCommitNodeGroup;
class TriggerNodeGroup;

// Commits one channel, selected by the channel number given at construction, and takes its inputs
// as a whole ChannelCommitNodeGroup rather than as separate recruiters.
class ChannelCommitBuilder : public midt::BuilderBase {
 public:
  ChannelCommitBuilder(midt::internal::DependencyInterface* parent, uint32_t channel,
                       HardwareInterface& hardware, ChannelCommitNodeGroup& settings);
  ~ChannelCommitBuilder() override;

  void execute() override;

 private:
  uint32_t channel_;
  // Held as a pointer while every constructor here takes a reference, so no commit builder can be
  // built without a board.
  HardwareInterface* hardware_;
  // Reads the channel's vertical settings through one ChannelVerticalReaders member instead of one
  // accessor per setting.
  ChannelVerticalReaders vertical_;
};

// Commits the record layout together: record count, pre- and post-trigger sample counts, whether
// records may run past memory, the enabled channel set and the record padding.
class RecordsCommitBuilder : public midt::BuilderBase {
 public:
  RecordsCommitBuilder(midt::internal::DependencyInterface* parent, HardwareInterface& hardware,
                       midt::CoercedReaderRecruiterInterface<uint64_t>& numberOfRecords,
                       midt::CoercedReaderRecruiterInterface<uint64_t>& pretriggerSamples,
                       midt::CoercedReaderRecruiterInterface<uint64_t>& posttriggerSamples,
                       midt::CoercedReaderRecruiterInterface<bool>& enableRecordsBeyondMemory,
                       midt::CoercedReaderRecruiterInterface<ChannelSet>& enabledChannels,
                       midt::CoercedReaderRecruiterInterface<uint64_t>& recordPadding);
  ~RecordsCommitBuilder() override;

  void execute() override;

 private:
  HardwareInterface* hardware_;
  // Each accessor pairs with the constructor parameter of the same name and reads only the coerced
  // value, never the desired one.
  midt::CoercedReaderAccessor<uint64_t> numberOfRecords_;
  midt::CoercedReaderAccessor<uint64_t> pretriggerSamples_;
  midt::CoercedReaderAccessor<uint64_t> posttriggerSamples_;
  midt::CoercedReaderAccessor<bool> enableRecordsBeyondMemory_;
  midt::CoercedReaderAccessor<ChannelSet> enabledChannels_;
  midt::CoercedReaderAccessor<uint64_t> recordPadding_;
};

// Reads its eleven trigger settings from one TriggerNodeGroup rather than from separate
// recruiters, but still keeps one accessor per setting.
class ReferenceTriggerCommitBuilder : public midt::BuilderBase {
 public:
  ReferenceTriggerCommitBuilder(midt::internal::DependencyInterface* parent, HardwareInterface& hardware,
                                TriggerNodeGroup& trigger);
  ~ReferenceTriggerCommitBuilder() override;

  void execute() override;

 private:
  HardwareInterface* hardware_;
  midt::CoercedReaderAccessor<TriggerType> type_;
  // Slope and window mode are read as optional types, so a coerced trigger may carry neither of
  // them.
  midt::CoercedReaderAccessor<midt::types::OptionalTriggerSlope> slope_;
  midt::CoercedReaderAccessor<midt::types::OptionalTriggerWindowMode> windowMode_;
  midt::CoercedReaderAccessor<int32_t> lowLevel_;
  midt::CoercedReaderAccessor<int32_t> highLevel_;
  midt::CoercedReaderAccessor<bool> highResolution_;
  midt::CoercedReaderAccessor<uint32_t> channel_;
  midt::CoercedReaderAccessor<TriggerModifier> autoTrigger_;
  midt::CoercedReaderAccessor<uint32_t> longWaitTime_;
  midt::CoercedReaderAccessor<uint32_t> shortWaitTime_;
  midt::CoercedReaderAccessor<TriggerCoupling> coupling_;
};

// Commits the reference clock and sample clock source and rate together, so each source and its
// rate reach the board in the same call.
class ClockingCommitBuilder : public midt::BuilderBase {
 public:
  ClockingCommitBuilder(midt::internal::DependencyInterface* parent, HardwareInterface& hardware,
                        midt::CoercedReaderRecruiterInterface<ClockingTerminal>& referenceClockSource,
                        midt::CoercedReaderRecruiterInterface<double>& referenceClockRate,
                        midt::CoercedReaderRecruiterInterface<ClockingTerminal>& sampleClockSource,
                        midt::CoercedReaderRecruiterInterface<double>& sampleClockRate);
  ~ClockingCommitBuilder() override;

  void execute() override;

 private:
  HardwareInterface* hardware_;
  midt::CoercedReaderAccessor<ClockingTerminal> referenceClockSource_;
  midt::CoercedReaderAccessor<double> referenceClockRate_;
  midt::CoercedReaderAccessor<ClockingTerminal> sampleClockSource_;
  midt::CoercedReaderAccessor<double> sampleClockRate_;
};

// Commits the Mtick roles of both the start trigger and the reference trigger: for each one,
// whether it uses Mtick and whether it is the master.
class MtickTriggerCommitBuilder : public midt::BuilderBase {
 public:
  MtickTriggerCommitBuilder(midt::internal::DependencyInterface* parent, HardwareInterface& hardware,
                            midt::CoercedReaderRecruiterInterface<bool>& startTriggerIsMtick,
                            midt::CoercedReaderRecruiterInterface<bool>& isStartTriggerMaster,
                            midt::CoercedReaderRecruiterInterface<bool>& referenceTriggerIsMtick,
                            midt::CoercedReaderRecruiterInterface<bool>& isReferenceTriggerMaster);
  ~MtickTriggerCommitBuilder() override;

  void execute() override;

 private:
  HardwareInterface* hardware_;
  midt::CoercedReaderAccessor<bool> startTriggerIsMtick_;
  midt::CoercedReaderAccessor<bool> isStartTriggerMaster_;
  midt::CoercedReaderAccessor<bool> referenceTriggerIsMtick_;
  midt::CoercedReaderAccessor<bool> isReferenceTriggerMaster_;
};

// Adjusts only while the board runs on its own sample clock locked to a reference.
class AbsoluteSampleClockOffsetCommitBuilder : public midt::BuilderBase {
 public:
  AbsoluteSampleClockOffsetCommitBuilder(
      midt::internal::DependencyInterface* parent, HardwareInterface& hardware,
      midt::CoercedReaderRecruiterInterface<double>& offset,
      midt::CoercedReaderRecruiterInterface<bool>& externalSampleClockInUse,
      midt::CoercedReaderRecruiterInterface<ClockingTerminal>& referenceClockSource);
  ~AbsoluteSampleClockOffsetCommitBuilder() override;

  void execute() override;

 private:
  HardwareInterface* hardware_;
  midt::CoercedReaderAccessor<double> offset_;
  // Members are initialized in declaration order, so this member is built before
  // externalSampleClockInUse_, even though the constructor takes those two parameters the other
  // way round.
  midt::CoercedReaderAccessor<ClockingTerminal> referenceClockSource_;
  midt::CoercedReaderAccessor<bool> externalSampleClockInUse_;
};

// Silent until the export is first switched on; from then on every resolve sends the terminal, so
// a return to "VAL_NO_SOURCE" switches the export off again.
class ExportedReferenceClockBuilder : public midt::BuilderBase {
 public:
  ExportedReferenceClockBuilder(midt::internal::DependencyInterface* parent, HardwareInterface& hardware,
                                midt::CoercedReaderRecruiterInterface<ClockingTerminal>& terminal);
  ~ExportedReferenceClockBuilder() override;

  void execute() override;

 private:
  HardwareInterface* hardware_;
  midt::CoercedReaderAccessor<ClockingTerminal> terminal_;
  // Starts false in every new builder, so each instance begins silent no matter what other
  // instances have exported.
  bool exported_ = false;
};

}  // namespace qvsdo

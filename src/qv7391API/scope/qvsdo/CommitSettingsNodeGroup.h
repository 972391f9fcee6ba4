// The scope expert's vertices that carry what the commit builders hand to the hardware, and the
// fetch values bound to the fields of the expert's fetch record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "midt/ValueNodes.h"
#include "qvsdo/FetchParameters.h"

namespace qvsdo {

// One per channel, written in the verify pass.
class ChannelCommitNodeGroup {
 public:
  // Copy and assignment are deleted in every group of this header, so a group and its vertices are
  // only used in place. Owners keep groups as members or behind unique_ptr.
  ChannelCommitNodeGroup();
  ChannelCommitNodeGroup(const ChannelCommitNodeGroup&) = delete;
  ChannelCommitNodeGroup& operator=(const ChannelCommitNodeGroup&) = delete;
  ~ChannelCommitNodeGroup();

  midt::IntermediateNode<double> verticalRangeSetting;   // volts
  midt::IntermediateNode<double> verticalOffsetSetting;  // volts
  midt::IntermediateNode<double> impedanceSetting;       // ohms
  midt::IntermediateNode<double> bandwidthSetting;       // hertz
  midt::IntermediateNode<VerticalCoupling> couplingSetting;
  midt::IntermediateNode<bool> digitalCorrectionEnabled;
  midt::IntermediateNode<double> digitalRangeAdjust;
};

// Record geometry and the clock rates and holdoffs that go with it. Sample counts and holdoffs are
// unsigned 64-bit, while the decimation factor is a signed 32-bit value.
class RecordsNodeGroup {
 public:
  RecordsNodeGroup();
  RecordsNodeGroup(const RecordsNodeGroup&) = delete;
  RecordsNodeGroup& operator=(const RecordsNodeGroup&) = delete;
  ~RecordsNodeGroup();

  midt::IntermediateNode<uint64_t> numberOfRecords;
  midt::IntermediateNode<uint64_t> pretriggerSamples;
  midt::IntermediateNode<uint64_t> posttriggerSamples;
  midt::IntermediateNode<double> sampleClockRate;     // hertz
  midt::IntermediateNode<double> referenceClockRate;  // hertz
  midt::IntermediateNode<double> fpgaClockRate;       // hertz
  midt::IntermediateNode<int32_t> decimationFactor;
  midt::IntermediateNode<uint64_t> referenceToReferenceHoldoff;  // clocks
  midt::IntermediateNode<uint64_t> startToReferenceHoldoff;      // clocks
};

// "Gain" and "Offset" of one entry of the fetch record's scaling list.
class ChannelScalingNodeGroup {
 public:
  explicit ChannelScalingNodeGroup(ScalingCoefficients& scaling);
  ChannelScalingNodeGroup(const ChannelScalingNodeGroup&) = delete;
  ChannelScalingNodeGroup& operator=(const ChannelScalingNodeGroup&) = delete;
  ~ChannelScalingNodeGroup();

  // Reference vertices write straight into the bound entry's gain and offset fields.
  midt::ReferenceNode<double> gain;
  midt::ReferenceNode<double> offset;
};

// Bound to the record's fields: the record must outlive the group, and its scaling list, sized
// before the group is built, must not be resized while the group exists.
class FetchNodeGroup {
 public:
  explicit FetchNodeGroup(FetchParameters& parameters);
  FetchNodeGroup(const FetchNodeGroup&) = delete;
  FetchNodeGroup& operator=(const FetchNodeGroup&) = delete;
  ~FetchNodeGroup();

  // Each reference vertex points into the matching field of the record given to the constructor,
  // so setting a vertex changes that record field.
  midt::ReferenceNode<uint64_t> numberOfSamples;
  midt::ReferenceNode<uint64_t> firstRecord;
  midt::ReferenceNode<uint64_t> numberOfRecords;
  midt::ReferenceNode<int64_t> offset;
  midt::ReferenceNode<ChannelSet> channelSet;
  midt::ReferenceNode<FetchDataType> dataType;
  midt::ReferenceNode<FetchRelativeTo> relativeTo;
  midt::ReferenceNode<uint32_t> numberOfChannels;
  midt::ReferenceNode<double> decimatedSampleRate;
  midt::ReferenceNode<double> timestampClockFrequency;
  midt::ReferenceNode<double> residualDelay;     // seconds
  midt::ReferenceNode<double> triggerDelay;      // seconds
  midt::ReferenceNode<int32_t> transferTimeout;  // milliseconds
  // Holds one sub-group per entry of the record's scaling list, in the same order. Each is held by
  // pointer so it stays at one address.
  std::vector<std::unique_ptr<ChannelScalingNodeGroup>> channelScaling;
};

// Which channels take part, as a count, an interleave factor and a channel set.
class ChannelMaskNodeGroup {
 public:
  ChannelMaskNodeGroup();
  ChannelMaskNodeGroup(const ChannelMaskNodeGroup&) = delete;
  ChannelMaskNodeGroup& operator=(const ChannelMaskNodeGroup&) = delete;
  ~ChannelMaskNodeGroup();

  midt::IntermediateNode<uint32_t> enabledChannels;
  midt::IntermediateNode<uint32_t> interleaveFactor;
  midt::IntermediateNode<ChannelSet> enabledChannelSet;
};

// Trigger settings in board form: levels are signed integers, and the delay and the auto-trigger
// waits are in FPGA clocks. ConstantNodeGroup keeps its own auto-trigger waits in seconds.
class TriggerNodeGroup {
 public:
  TriggerNodeGroup();
  TriggerNodeGroup(const TriggerNodeGroup&) = delete;
  TriggerNodeGroup& operator=(const TriggerNodeGroup&) = delete;
  ~TriggerNodeGroup();

  midt::IntermediateNode<TriggerType> triggerType;
  // The optional types let the slope and the window mode hold no value.
  midt::IntermediateNode<midt::types::OptionalTriggerSlope> triggerSlope;
  midt::IntermediateNode<midt::types::OptionalTriggerWindowMode> windowMode;
  midt::IntermediateNode<std::string> triggerSource;
  midt::IntermediateNode<uint32_t> analogTriggerChannel;
  midt::IntermediateNode<Interval> triggerChannelNominalRange;
  midt::IntermediateNode<Interval> triggerChannelActualRange;
  midt::IntermediateNode<int32_t> triggerLowLevel;
  midt::IntermediateNode<int32_t> triggerHighLevel;
  midt::IntermediateNode<bool> highResolutionTrigger;
  // Unlike FetchNodeGroup::triggerDelay, which is in seconds, this delay is an unsigned count of
  // FPGA clocks.
  midt::IntermediateNode<uint64_t> triggerDelay;  // FPGA clocks
  midt::IntermediateNode<TriggerModifier> autoTrigger;
  midt::IntermediateNode<uint32_t> autoTriggerLongWaitTime;   // FPGA clocks
  midt::IntermediateNode<uint32_t> autoTriggerShortWaitTime;  // FPGA clocks
  midt::IntermediateNode<TriggerCoupling> triggerCoupling;
};

// The duty cycles are unsigned integers; the four flags are kept apart for the start and the
// reference trigger.
class SynchronizationNodeGroup {
 public:
  SynchronizationNodeGroup();
  SynchronizationNodeGroup(const SynchronizationNodeGroup&) = delete;
  SynchronizationNodeGroup& operator=(const SynchronizationNodeGroup&) = delete;
  ~SynchronizationNodeGroup();

  midt::IntermediateNode<uint32_t> mtickPositiveDutyCycle;
  midt::IntermediateNode<uint32_t> mtickNegativeDutyCycle;
  midt::IntermediateNode<bool> startTriggerIsMtick;
  midt::IntermediateNode<bool> isStartTriggerMaster;
  midt::IntermediateNode<bool> referenceTriggerIsMtick;
  midt::IntermediateNode<bool> isReferenceTriggerMaster;
  midt::IntermediateNode<double> absoluteSampleClockOffset;  // seconds
};

// Members are built in declaration order; the per-channel groups come last.
class CommitSettingsNodeGroup {
 public:
  // channelCount sets both the number of per-channel groups and the channel count the fetch record
  // is set up for.
  explicit CommitSettingsNodeGroup(uint32_t channelCount);
  CommitSettingsNodeGroup(const CommitSettingsNodeGroup&) = delete;
  CommitSettingsNodeGroup& operator=(const CommitSettingsNodeGroup&) = delete;
  ~CommitSettingsNodeGroup();

  // Declared first, so it is still empty while the other members are built; the constructor body
  // fills it.
  std::vector<std::unique_ptr<ChannelCommitNodeGroup>> channels;
  RecordsNodeGroup records;
  // Must stay declared before fetch, because fetch takes the addresses of this record's fields in
  // the initializer list.
  FetchParameters fetchParameters;
  FetchNodeGroup fetch;
  ChannelMaskNodeGroup channelMask;
  TriggerNodeGroup trigger;
  SynchronizationNodeGroup synchronization;
};

}  // namespace qvsdo

/*
 * Builds the commit vertices, giving each only its display name, and binds the fetch vertices to
 * the fields of a fetch record that the top group holds itself. The top group first sets that
 * record up for the channel count and then builds the fetch group over it. As a result, the fetch
 * group's scaling sub-groups match the record's scaling list one to one. The per-channel commit
 * groups are added in the constructor body, one per channel, numbered from 0.
 */
#include "qvsdo/CommitSettingsNodeGroup.h"

namespace qvsdo {

namespace {

// Lets the record be set up inside the member initializer list, before the fetch group that binds
// to its fields is built. The fetch group binds to the member that receives this return value, not
// to the local.
FetchParameters initialisedFetchParameters(uint32_t channelCount) {
  FetchParameters parameters;
  initFetchParameters(parameters, channelCount);
  return parameters;
}

}  // namespace

// Each vertex gets only its name here; no starting value is passed.
ChannelCommitNodeGroup::ChannelCommitNodeGroup()
    : verticalRangeSetting("VerticalRangeSetting"),
      verticalOffsetSetting("VerticalOffsetSetting"),
      impedanceSetting("impedance setting"),
      bandwidthSetting("bandwidth setting"),
      couplingSetting("coupling setting"),
      digitalCorrectionEnabled("digitalCorrectionEnabled"),
      digitalRangeAdjust("digitalRangeAdjust") {}
ChannelCommitNodeGroup::~ChannelCommitNodeGroup() = default;

RecordsNodeGroup::RecordsNodeGroup()
    : numberOfRecords("Number of records"),
      pretriggerSamples("Number of pretrig samples"),
      posttriggerSamples("Number of posttrig samples"),
      sampleClockRate("Sample Clock Rate (Hz)"),
      referenceClockRate("Reference Clock Rate (Hz)"),
      fpgaClockRate("FPGA Clock Rate (Hz)"),
      decimationFactor("Decimation Factor"),
      referenceToReferenceHoldoff("Reference-to-reference Holdoff (clocks)"),
      startToReferenceHoldoff("Start-to-reference Holdoff (clocks)") {}
RecordsNodeGroup::~RecordsNodeGroup() = default;

// Binds by address: writes through gain and offset land in the caller's entry, so that entry must
// stay where it is while the group lives.
ChannelScalingNodeGroup::ChannelScalingNodeGroup(ScalingCoefficients& scaling)
    : gain(&scaling.gain, "Gain"), offset(&scaling.offset, "Offset") {}
ChannelScalingNodeGroup::~ChannelScalingNodeGroup() = default;

FetchNodeGroup::FetchNodeGroup(FetchParameters& parameters)
    : numberOfSamples(&parameters.numberOfSamples, "Fetch number of samples"),
      firstRecord(&parameters.firstRecord, "First record to fetch"),
      numberOfRecords(&parameters.numberOfRecords, "Number of records to fetch"),
      offset(&parameters.offset, "Fetch Offset"),
      channelSet(&parameters.channelSet, "Fetch Bitmask"),
      dataType(&parameters.dataType, "Fetch Data Type"),
      relativeTo(&parameters.relativeTo, "Fetch Relative To"),
      numberOfChannels(&parameters.numberOfChannels, "Number of channels to fetch"),
      decimatedSampleRate(&parameters.decimatedSampleRate, "Decimated Sample Rate"),
      timestampClockFrequency(&parameters.timestampClockFrequency, "Timestamp Clock Frequency"),
      residualDelay(&parameters.residualDelay, "Residual delay in seconds"),
      triggerDelay(&parameters.triggerDelay, "Trigger delay in seconds"),
      transferTimeout(&parameters.transferTimeout, "DMA Timeout (ms)") {
  // With the capacity reserved, the loop grows the vector without reallocating. Each sub-group is
  // heap-held, so its address would not change anyway.
  channelScaling.reserve(parameters.channelScaling.size());
  // Iterates by reference so each sub-group binds to the entry inside the record, not to a copy.
  // An empty scaling list leaves channelScaling empty.
  for (ScalingCoefficients& entry : parameters.channelScaling) {
    channelScaling.push_back(std::make_unique<ChannelScalingNodeGroup>(entry));
  }
}
FetchNodeGroup::~FetchNodeGroup() = default;

ChannelMaskNodeGroup::ChannelMaskNodeGroup()
    : enabledChannels("enabled channels"),
      interleaveFactor("interleave factor"),
      enabledChannelSet("Bitmask of enabled channels") {}
ChannelMaskNodeGroup::~ChannelMaskNodeGroup() = default;

TriggerNodeGroup::TriggerNodeGroup()
    : triggerType("Trigger Type"),
      triggerSlope("Trigger Slope"),
      windowMode("Window Mode"),
      triggerSource("Trigger Source"),
      analogTriggerChannel("Analog trigger channel"),
      triggerChannelNominalRange("Nominal range for the trigger channel"),
      triggerChannelActualRange("Actual range for the trigger channel"),
      triggerLowLevel("Trigger Low Level"),
      triggerHighLevel("Trigger High Level"),
      highResolutionTrigger("High Resolution Trigger"),
      triggerDelay("Trigger Delay (fpga clocks)"),
      autoTrigger("Auto Trigger"),
      autoTriggerLongWaitTime("Auto Trigger Long Wait Time"),
      autoTriggerShortWaitTime("Auto Trigger Short Wait Time"),
      triggerCoupling("Trigger Coupling") {}
TriggerNodeGroup::~TriggerNodeGroup() = default;

SynchronizationNodeGroup::SynchronizationNodeGroup()
    : mtickPositiveDutyCycle("Mtick Positive Duty Cycle"),
      mtickNegativeDutyCycle("Mtick Negative Duty Cycle"),
      startTriggerIsMtick("Start Trigger is Mticky"),
      isStartTriggerMaster("Device is Start Trigger Master"),
      referenceTriggerIsMtick("Reference Trigger is Mticky"),
      isReferenceTriggerMaster("Device is Reference Trigger Master"),
      absoluteSampleClockOffset("Absolute Sample Clock Offset in Seconds") {}
SynchronizationNodeGroup::~SynchronizationNodeGroup() = default;

// fetchParameters is declared before fetch, so it is initialised first and fetch sees a filled
// record. Swapping the two declarations would bind fetch to a record not yet built.
CommitSettingsNodeGroup::CommitSettingsNodeGroup(uint32_t channelCount)
    : fetchParameters(initialisedFetchParameters(channelCount)), fetch(fetchParameters) {
  channels.reserve(channelCount);
  // A channelCount of zero leaves channels empty. Each group is heap-held, so its vertices keep
  // their addresses as the vector grows.
  for (uint32_t channel = 0; channel < channelCount; ++channel) {
    channels.push_back(std::make_unique<ChannelCommitNodeGroup>());
  }
}
CommitSettingsNodeGroup::~CommitSettingsNodeGroup() = default;

}  // namespace qvsdo

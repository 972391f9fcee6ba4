/*
 * Gives each device-wide and per-channel vertex its display name and builds one per-channel group
 * per channel. The constructors pass only names, never values. The channel groups are created in
 * the constructor body, after every device-wide vertex exists, and are numbered from 0 up to
 * channelCount minus one.
 */
#include "qvsdo/DeviceNodeGroup.h"

namespace qvsdo {

// The constructor takes no channel number, so every channel's vertices carry the same names; only
// the index in DeviceNodeGroup::channels tells channels apart.
ChannelNodeGroup::ChannelNodeGroup()
    : nominalRange("Nominal Range Inode"),
      maximumOffset("Maximum Offset Inode"),
      allowedVerticalRanges("Allowed vertical ranges"),
      allowedImpedances("Allowed Impedances"),
      allowedBandwidths("Allowed Bandwidths"),
      defaultBandwidth("Default Bandwidth"),
      nominalUserRange("Nominal User Range Inode"),
      probeAttenuation("Probe Attenuation Inode"),
      actualRange("Actual Range Inode"),
      datapathResolution("Channel Datapath Resolution Inode") {}
ChannelNodeGroup::~ChannelNodeGroup() = default;

// Members are initialised in declaration order, not in the order of this list, so keeping the two
// orders the same avoids confusion when a name is added.
DeviceNodeGroup::DeviceNodeGroup(uint32_t channelCount)
    : allowedTriggerSources("Allowed Trigger Sources"),
      allowedTriggerCouplings("Allowed TriggerCouplings"),
      allowedSampleClockSources("Allowed Sample Clock Sources"),
      allowedSampleClockDestinations("Allowed Sample Clock Destinations"),
      allowedReferenceClockSources("Allowed Reference Clock Sources"),
      allowedReferenceClockDestinations("Allowed Reference Clock Destinations"),
      pretriggerSamples("Number of pretrig samples inode"),
      posttriggerSamples("Number of posttrig samples inode"),
      triggerLowLevel("Trigger Low Level Inode"),
      triggerHighLevel("Trigger High Level Inode"),
      triggerLevelResolution("Resolution of trigger level in bits"),
      triggerHysteresis("Trigger Hysteresis Inode"),
      startTriggerType("Start Trigger Type"),
      advanceTriggerType("Advance Trigger Type"),
      armReferenceTriggerType("Advance Trigger Type"),
      bitsInFetch("Bits In Fetch"),
      userRequestedSampleRate("User Requested Sample Rate"),
      externalSampleClockInUse("External Sample Clock In Use"),
      sampleClockExportTerminal("Sample Clock Export Terminal"),
      referenceClockExportTerminal("Reference Clock Export Terminal"),
      referenceClockSource("Reference Clock Source"),
      sampleClockSource("Sample Clock Source"),
      internalDecimationFactor("Internal Decimation Factor"),
      minimumReferenceToReferenceHoldoffTime("Minimum Ref to Ref Holdoff Time in Seconds"),
      fetchFifoDepth("Fetch FIFO Depth in Bytes"),
      recordPadding("Record Padding in Samples"),
      analogDelayForBandwidth("Analog Delay For Bandwidth"),
      ioConnectorAnalogDelay("IO Connector Analog Delay In Seconds"),
      triggerInterpolatorRearmTime("Trigger Interpolator Rearm Time In FPGA Cycles"),
      minimumReferenceToReferenceHoldoffCycles("Minimum Ref To Ref Holdoff In FPGA Cycles"),
      lastPretriggerSampleToReadyForReferenceTime(
          "Last Pre Trig Sample To Ready For Ref Time In FPGA Cycles"),
      deadTimeBetweenRecords("Dead Time Between Records In FPGA Cycles"),
      minimumStartToReferenceHoldoff("Minimum Start To Ref Holdoff"),
      mtickPretriggerSamples("Number of Pre-Trig Samples For Mtick"),
      mtickPosttriggerSamples("Number of Post-Trig Samples For Mtick"),
      sampleClockToFpgaClockRatio("Sample clock to FPGA clock ratio"),
      onboardSampleClockRate("Onboard Sample Clock Rate"),
      externalClockRateRange("External Clock Rate Range") {
  // Reserving first lets the loop fill the vector without reallocating; a zero count leaves
  // channels empty.
  channels.reserve(channelCount);
  for (uint32_t channel = 0; channel < channelCount; ++channel) {
    // Each group is heap-held, so its vertices keep their addresses when the vector grows or is
    // moved.
    channels.push_back(std::make_unique<ChannelNodeGroup>());
  }
}
DeviceNodeGroup::~DeviceNodeGroup() = default;

}  // namespace qvsdo

// The scope expert's device-wide and per-channel intermediate vertices. The device expert fills
// the device-dependent ones (allowed lists, fixed delays, clock constants); the scope model's own
// rules read them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "midt/ValueNodes.h"

namespace qvsdo {

// The limits of one input channel: its ranges as intervals, its allowed ranges, impedances and
// bandwidths as plain vectors of doubles, the probe attenuation, and the datapath width.
class ChannelNodeGroup {
 public:
  ChannelNodeGroup();
  ChannelNodeGroup(const ChannelNodeGroup&) = delete;
  ChannelNodeGroup& operator=(const ChannelNodeGroup&) = delete;
  ~ChannelNodeGroup();

  midt::IntermediateNode<Interval> nominalRange;
  midt::IntermediateNode<double> maximumOffset;
  midt::IntermediateNode<midt::types::DoubleVector> allowedVerticalRanges;
  midt::IntermediateNode<midt::types::DoubleVector> allowedImpedances;
  midt::IntermediateNode<midt::types::DoubleVector> allowedBandwidths;
  midt::IntermediateNode<double> defaultBandwidth;
  midt::IntermediateNode<Interval> nominalUserRange;
  midt::IntermediateNode<double> probeAttenuation;
  midt::IntermediateNode<Interval> actualRange;
  midt::IntermediateNode<uint32_t> datapathResolution;  // bits
};

// Device-wide limits, trigger and clock settings, and fixed delays, plus one ChannelNodeGroup per
// channel, created by the constructor from channelCount.
class DeviceNodeGroup {
 public:
  explicit DeviceNodeGroup(uint32_t channelCount);
  DeviceNodeGroup(const DeviceNodeGroup&) = delete;
  DeviceNodeGroup& operator=(const DeviceNodeGroup&) = delete;
  ~DeviceNodeGroup();

  midt::IntermediateNode<midt::types::StringVector> allowedTriggerSources;
  midt::IntermediateNode<midt::types::TriggerCouplingVector> allowedTriggerCouplings;
  // The allowed clock lists hold ClockingTerminal values; clockingTerminalName turns each into its
  // text, and clockingTerminalNames does the same for a whole list.
  midt::IntermediateNode<midt::types::ClockingTerminalVector> allowedSampleClockSources;
  midt::IntermediateNode<midt::types::ClockingTerminalVector> allowedSampleClockDestinations;
  midt::IntermediateNode<midt::types::ClockingTerminalVector> allowedReferenceClockSources;
  midt::IntermediateNode<midt::types::ClockingTerminalVector> allowedReferenceClockDestinations;
  midt::IntermediateNode<uint64_t> pretriggerSamples;
  midt::IntermediateNode<uint64_t> posttriggerSamples;
  midt::IntermediateNode<int32_t> triggerLowLevel;
  midt::IntermediateNode<int32_t> triggerHighLevel;
  midt::IntermediateNode<uint32_t> triggerLevelResolution;  // bits
  midt::IntermediateNode<double> triggerHysteresis;         // volts
  midt::IntermediateNode<TriggerType> startTriggerType;
  midt::IntermediateNode<TriggerType> advanceTriggerType;
  // Carries the name of the advance trigger's vertex.
  midt::IntermediateNode<TriggerType> armReferenceTriggerType;
  midt::IntermediateNode<int32_t> bitsInFetch;
  midt::IntermediateNode<double> userRequestedSampleRate;
  midt::IntermediateNode<bool> externalSampleClockInUse;
  // Single terminals are ClockingTerminal values. A name that clockingTerminalFromName does not
  // know arrives as kClockingTerminalInvalid.
  midt::IntermediateNode<ClockingTerminal> sampleClockExportTerminal;
  midt::IntermediateNode<ClockingTerminal> referenceClockExportTerminal;
  midt::IntermediateNode<ClockingTerminal> referenceClockSource;
  midt::IntermediateNode<ClockingTerminal> sampleClockSource;
  midt::IntermediateNode<int32_t> internalDecimationFactor;
  // The minimum holdoff appears twice: here as a time in seconds, and below as a whole number of
  // FPGA cycles.
  midt::IntermediateNode<double> minimumReferenceToReferenceHoldoffTime;  // seconds
  midt::IntermediateNode<uint32_t> fetchFifoDepth;                        // bytes
  midt::IntermediateNode<uint64_t> recordPadding;                         // samples
  midt::IntermediateNode<double> analogDelayForBandwidth;                 // seconds
  midt::IntermediateNode<double> ioConnectorAnalogDelay;                  // seconds
  midt::IntermediateNode<uint32_t> triggerInterpolatorRearmTime;          // FPGA cycles
  // The unit is FPGA cycles, as its vertex name says.
  midt::IntermediateNode<uint32_t> minimumReferenceToReferenceHoldoffCycles;
  midt::IntermediateNode<uint32_t> lastPretriggerSampleToReadyForReferenceTime;  // FPGA cycles
  midt::IntermediateNode<uint32_t> deadTimeBetweenRecords;                       // FPGA cycles
  midt::IntermediateNode<double> minimumStartToReferenceHoldoff;                 // seconds
  midt::IntermediateNode<uint64_t> mtickPretriggerSamples;
  midt::IntermediateNode<uint64_t> mtickPosttriggerSamples;
  midt::IntermediateNode<int32_t> sampleClockToFpgaClockRatio;
  midt::IntermediateNode<double> onboardSampleClockRate;  // hertz
  midt::IntermediateNode<Interval> externalClockRateRange;
  // Declared last, so it is built after every device-wide vertex and destroyed before them; it is
  // indexed by channel number.
  std::vector<std::unique_ptr<ChannelNodeGroup>> channels;
};

}  // namespace qvsdo

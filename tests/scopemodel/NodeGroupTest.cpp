/*
 * Builds the qvsdo node groups and checks their vertices against the names the graph text uses.
 * CommitSettingsNodeGroup and DeviceNodeGroup take a channel count that sizes every per-channel
 * list. The fetch vertices of CommitSettingsNodeGroup read and write the fields of its
 * fetchParameters record in both directions. ConstantNodeGroup vertices must return fixed values
 * in a fixed order.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "qvsdo/CommitSettingsNodeGroup.h"
#include "qvsdo/ConstantNodeGroup.h"
#include "qvsdo/DeviceNodeGroup.h"

namespace {

using Names = std::vector<std::pair<const midt::DependencyEnabledInterface*, std::string>>;

// Checks each vertex's name() against the expected text, one EXPECT per pair, so every mismatch in
// a list is reported, not just the first.
void expectNames(const Names& names) {
  for (const auto& [vertex, name] : names) EXPECT_EQ(vertex->name(), name);
}

// Reads a vertex's coerced value through its reader; T is named explicitly because the value type
// cannot be deduced from the node argument.
template <class T, class Node>
T read(Node& node) {
  return node.recruitCoercedReader()->getCoercedValue();
}

TEST(NodeGroups, CommitSettingsVerticesAreNamedAsTheGraphTextSpellsThem) {
  // The argument is the channel count; with 2, each per-channel list must hold exactly 2 entries.
  qvsdo::CommitSettingsNodeGroup group(2);
  ASSERT_EQ(group.channels.size(), 2u);
  // Each channel's vertices are expected to carry the same names, so names alone do not tell
  // channels apart.
  for (const auto& channel : group.channels) {
    expectNames({{&channel->verticalRangeSetting, "VerticalRangeSetting"},
                 {&channel->verticalOffsetSetting, "VerticalOffsetSetting"},
                 {&channel->impedanceSetting, "impedance setting"},
                 {&channel->bandwidthSetting, "bandwidth setting"},
                 {&channel->couplingSetting, "coupling setting"},
                 {&channel->digitalCorrectionEnabled, "digitalCorrectionEnabled"},
                 {&channel->digitalRangeAdjust, "digitalRangeAdjust"}});
  }
  // The records, fetch, channel-mask, trigger and synchronization subgroups are checked in turn
  // through const references to the members of the group.
  const qvsdo::RecordsNodeGroup& r = group.records;
  expectNames({{&r.numberOfRecords, "Number of records"},
               {&r.pretriggerSamples, "Number of pretrig samples"},
               {&r.posttriggerSamples, "Number of posttrig samples"},
               {&r.sampleClockRate, "Sample Clock Rate (Hz)"},
               {&r.referenceClockRate, "Reference Clock Rate (Hz)"},
               {&r.fpgaClockRate, "FPGA Clock Rate (Hz)"},
               {&r.decimationFactor, "Decimation Factor"},
               {&r.referenceToReferenceHoldoff, "Reference-to-reference Holdoff (clocks)"},
               {&r.startToReferenceHoldoff, "Start-to-reference Holdoff (clocks)"}});
  const qvsdo::FetchNodeGroup& f = group.fetch;
  expectNames({{&f.numberOfSamples, "Fetch number of samples"},
               {&f.firstRecord, "First record to fetch"},
               {&f.numberOfRecords, "Number of records to fetch"},
               {&f.offset, "Fetch Offset"},
               {&f.channelSet, "Fetch Bitmask"},
               {&f.dataType, "Fetch Data Type"},
               {&f.relativeTo, "Fetch Relative To"},
               {&f.numberOfChannels, "Number of channels to fetch"},
               {&f.decimatedSampleRate, "Decimated Sample Rate"},
               {&f.timestampClockFrequency, "Timestamp Clock Frequency"},
               {&f.residualDelay, "Residual delay in seconds"},
               {&f.triggerDelay, "Trigger delay in seconds"},
               {&f.transferTimeout, "DMA Timeout (ms)"}});
  // Fetch scaling is per channel, so its size follows the constructor's channel count too.
  ASSERT_EQ(f.channelScaling.size(), 2u);
  for (const auto& scaling : f.channelScaling)
    expectNames({{&scaling->gain, "Gain"}, {&scaling->offset, "Offset"}});
  const qvsdo::ChannelMaskNodeGroup& m = group.channelMask;
  expectNames({{&m.enabledChannels, "enabled channels"},
               {&m.interleaveFactor, "interleave factor"},
               {&m.enabledChannelSet, "Bitmask of enabled channels"}});
  const qvsdo::TriggerNodeGroup& t = group.trigger;
  expectNames({{&t.triggerType, "Trigger Type"},
               {&t.triggerSlope, "Trigger Slope"},
               {&t.windowMode, "Window Mode"},
               {&t.triggerSource, "Trigger Source"},
               {&t.analogTriggerChannel, "Analog trigger channel"},
               {&t.triggerChannelNominalRange, "Nominal range for the trigger channel"},
               {&t.triggerChannelActualRange, "Actual range for the trigger channel"},
               {&t.triggerLowLevel, "Trigger Low Level"},
               {&t.triggerHighLevel, "Trigger High Level"},
               {&t.highResolutionTrigger, "High Resolution Trigger"},
               {&t.triggerDelay, "Trigger Delay (fpga clocks)"},
               {&t.autoTrigger, "Auto Trigger"},
               {&t.autoTriggerLongWaitTime, "Auto Trigger Long Wait Time"},
               {&t.autoTriggerShortWaitTime, "Auto Trigger Short Wait Time"},
               {&t.triggerCoupling, "Trigger Coupling"}});
  const qvsdo::SynchronizationNodeGroup& s = group.synchronization;
  // These names must match the intermediate nodes that the Mtick tests build by hand, such as
  // "Mtick Positive Duty Cycle" and "Start Trigger is Mticky".
  expectNames({{&s.mtickPositiveDutyCycle, "Mtick Positive Duty Cycle"},
               {&s.mtickNegativeDutyCycle, "Mtick Negative Duty Cycle"},
               {&s.startTriggerIsMtick, "Start Trigger is Mticky"},
               {&s.isStartTriggerMaster, "Device is Start Trigger Master"},
               {&s.referenceTriggerIsMtick, "Reference Trigger is Mticky"},
               {&s.isReferenceTriggerMaster, "Device is Reference Trigger Master"},
               {&s.absoluteSampleClockOffset, "Absolute Sample Clock Offset in Seconds"}});
}

TEST(NodeGroups, DeviceVerticesAreNamedAsTheGraphTextSpellsThem) {
  // A count of 3 here checks that the device group's channel list follows its own argument rather
  // than a fixed size.
  qvsdo::DeviceNodeGroup d(3);
  expectNames({{&d.allowedTriggerSources, "Allowed Trigger Sources"},
               {&d.allowedTriggerCouplings, "Allowed TriggerCouplings"},
               {&d.allowedSampleClockSources, "Allowed Sample Clock Sources"},
               {&d.allowedSampleClockDestinations, "Allowed Sample Clock Destinations"},
               {&d.allowedReferenceClockSources, "Allowed Reference Clock Sources"},
               {&d.allowedReferenceClockDestinations, "Allowed Reference Clock Destinations"},
               {&d.pretriggerSamples, "Number of pretrig samples inode"},
               {&d.posttriggerSamples, "Number of posttrig samples inode"},
               {&d.triggerLowLevel, "Trigger Low Level Inode"},
               {&d.triggerHighLevel, "Trigger High Level Inode"},
               {&d.triggerLevelResolution, "Resolution of trigger level in bits"},
               {&d.triggerHysteresis, "Trigger Hysteresis Inode"},
               {&d.startTriggerType, "Start Trigger Type"},
               {&d.advanceTriggerType, "Advance Trigger Type"},
               {&d.armReferenceTriggerType, "Advance Trigger Type"},
               {&d.bitsInFetch, "Bits In Fetch"},
               {&d.userRequestedSampleRate, "User Requested Sample Rate"},
               {&d.externalSampleClockInUse, "External Sample Clock In Use"},
               {&d.sampleClockExportTerminal, "Sample Clock Export Terminal"},
               {&d.referenceClockExportTerminal, "Reference Clock Export Terminal"},
               {&d.referenceClockSource, "Reference Clock Source"},
               {&d.sampleClockSource, "Sample Clock Source"},
               {&d.internalDecimationFactor, "Internal Decimation Factor"},
               {&d.minimumReferenceToReferenceHoldoffTime, "Minimum Ref to Ref Holdoff Time in Seconds"},
               {&d.fetchFifoDepth, "Fetch FIFO Depth in Bytes"},
               {&d.recordPadding, "Record Padding in Samples"},
               {&d.analogDelayForBandwidth, "Analog Delay For Bandwidth"},
               {&d.ioConnectorAnalogDelay, "IO Connector Analog Delay In Seconds"},
               {&d.triggerInterpolatorRearmTime, "Trigger Interpolator Rearm Time In FPGA Cycles"},
               {&d.minimumReferenceToReferenceHoldoffCycles, "Minimum Ref To Ref Holdoff In FPGA Cycles"},
               {&d.lastPretriggerSampleToReadyForReferenceTime,
                "Last Pre Trig Sample To Ready For Ref Time In FPGA Cycles"},
               {&d.deadTimeBetweenRecords, "Dead Time Between Records In FPGA Cycles"},
               {&d.minimumStartToReferenceHoldoff, "Minimum Start To Ref Holdoff"},
               {&d.mtickPretriggerSamples, "Number of Pre-Trig Samples For Mtick"},
               {&d.mtickPosttriggerSamples, "Number of Post-Trig Samples For Mtick"},
               {&d.sampleClockToFpgaClockRatio, "Sample clock to FPGA clock ratio"},
               {&d.onboardSampleClockRate, "Onboard Sample Clock Rate"},
               {&d.externalClockRateRange, "External Clock Rate Range"}});
  // The per-channel names are checked for every channel, not only the first.
  ASSERT_EQ(d.channels.size(), 3u);
  for (const auto& c : d.channels) {
    expectNames({{&c->nominalRange, "Nominal Range Inode"},
                 {&c->maximumOffset, "Maximum Offset Inode"},
                 {&c->allowedVerticalRanges, "Allowed vertical ranges"},
                 {&c->allowedImpedances, "Allowed Impedances"},
                 {&c->allowedBandwidths, "Allowed Bandwidths"},
                 {&c->defaultBandwidth, "Default Bandwidth"},
                 {&c->nominalUserRange, "Nominal User Range Inode"},
                 {&c->probeAttenuation, "Probe Attenuation Inode"},
                 {&c->actualRange, "Actual Range Inode"},
                 {&c->datapathResolution, "Channel Datapath Resolution Inode"}});
  }
  // Each channel owns a separate object, so the entries are not aliases of one shared channel.
  EXPECT_NE(d.channels[0].get(), d.channels[1].get());
}

// A channel count of 0 must leave every per-channel list empty, including the scaling list inside
// fetchParameters.
TEST(NodeGroups, WithoutChannelsEveryPerChannelListIsEmpty) {
  qvsdo::CommitSettingsNodeGroup commit(0);
  qvsdo::DeviceNodeGroup device(0);
  EXPECT_TRUE(commit.channels.empty());
  EXPECT_TRUE(commit.fetch.channelScaling.empty());
  EXPECT_TRUE(commit.fetchParameters.channelScaling.empty());
  EXPECT_TRUE(device.channels.empty());
}

TEST(NodeGroups, FetchVerticesWriteTheFieldsOfTheExpertsRecord) {
  qvsdo::CommitSettingsNodeGroup group(2);
  qvsdo::FetchParameters& record = group.fetchParameters;
  // Before any write, the record's mask and gains start at zero.
  EXPECT_EQ(record.channelSet.mask, 0u);
  ASSERT_EQ(record.channelScaling.size(), 2u);
  EXPECT_EQ(record.channelScaling[1].gain, 0.0);

  // Writes through the coerced writers of the fetch vertices, including a negative offset and a
  // value for only one channel.
  group.fetch.offset.recruitCoercedWriter()->setCoercedValue(-42);
  group.fetch.channelScaling[1]->gain.recruitCoercedWriter()->setCoercedValue(0.125);
  group.fetch.channelScaling[0]->offset.recruitCoercedWriter()->setCoercedValue(-3.0);
  group.fetch.relativeTo.recruitCoercedWriter()->setCoercedValue(qvsdo::kFetchRelativeToTrigger);
  group.fetch.channelSet.recruitCoercedWriter()->setCoercedValue(qvsdo::ChannelSet{0b10});
  // Each write shows up directly in the matching record field, with no resolve step in between.
  EXPECT_EQ(record.offset, -42);
  EXPECT_EQ(record.channelScaling[1].gain, 0.125);
  // Channel 0's gain stays 0.0 although channel 1's was set, so each scaling vertex writes only
  // its own channel entry.
  EXPECT_EQ(record.channelScaling[0].gain, 0.0);
  EXPECT_EQ(record.channelScaling[0].offset, -3.0);
  EXPECT_EQ(record.relativeTo, qvsdo::kFetchRelativeToTrigger);
  EXPECT_EQ(record.channelSet.mask, 0b10u);

  // The reverse direction: setting the record field directly is seen by the vertex's reader.
  record.transferTimeout = 250;
  EXPECT_EQ(read<int32_t>(group.fetch.transferTimeout), 250);
}

TEST(NodeGroups, ConstantsHoldTheirValuesInOrder) {
  qvsdo::ConstantNodeGroup c;
  using namespace midt::types;
  // Every list is compared element by element, so the order of the allowed values matters as well
  // as their contents.
  EXPECT_EQ(read<VerticalCouplingVector>(c.allowedCouplings),
            (VerticalCouplingVector{qvsdo::VerticalCoupling(0), qvsdo::VerticalCoupling(1)}));
  const auto relativeTo = read<FetchRelativeToVector>(c.allowedFetchRelativeTo);
  EXPECT_EQ(std::vector<int32_t>(relativeTo.begin(), relativeTo.end()),
            (std::vector<int32_t>{482, 477, 388, 481, 483}));
  const auto dataTypes = read<FetchDataTypeVector>(c.allowedFetchDataTypes);
  EXPECT_EQ(std::vector<int32_t>(dataTypes.begin(), dataTypes.end()), (std::vector<int32_t>{1, 2, 4, 8}));
  const auto triggerTypes = read<TriggerTypeVector>(c.allowedTriggerTypes);
  EXPECT_EQ(std::vector<int32_t>(triggerTypes.begin(), triggerTypes.end()),
            (std::vector<int32_t>{6, 1, 1002, 1001, 1004, 1003}));
  const auto modifiers = read<TriggerModifierVector>(c.allowedTriggerModifiers);
  EXPECT_EQ(std::vector<int32_t>(modifiers.begin(), modifiers.end()), (std::vector<int32_t>{1, 2}));
  const auto acquisitionTypes = read<AcquisitionTypeVector>(c.allowedAcquisitionTypes);
  EXPECT_EQ(std::vector<int32_t>(acquisitionTypes.begin(), acquisitionTypes.end()),
            (std::vector<int32_t>{0}));
  const auto calSignals = read<CalSignalVector>(c.allowedCalSignals);
  EXPECT_EQ(std::vector<int32_t>(calSignals.begin(), calSignals.end()), (std::vector<int32_t>{5, 2}));
  // The scalar constants are compared exactly, including the empty-valued ones such as 0 stages
  // and a 0.0 pipeline delay.
  EXPECT_EQ(read<qvsdo::TriggerSlope>(c.defaultTriggerSlope), 1);
  EXPECT_EQ(read<int32_t>(c.maximumAllowableDecimation), 65535);
  EXPECT_EQ(read<double>(c.autoTriggerLongWaitTime), 1.0);
  EXPECT_EQ(read<double>(c.autoTriggerShortWaitTime), 0.15);
  EXPECT_EQ(read<uint32_t>(c.numberOfPipelinedStages), 0u);
  EXPECT_EQ(read<std::string>(c.syncPulseTerminal), "ExportedSyncPulse");
  EXPECT_EQ(read<std::string>(c.startTriggerEventInTopography), "ExportedStartTrigger");
  EXPECT_EQ(read<std::string>(c.referenceTriggerEventInTopography), "ExportedReferenceTrigger");
  EXPECT_EQ(read<double>(c.pipelineDelay), 0.0);

  // The constant names include "Number of Piplelined Stages" and "Pipeline delay", spelled as the
  // Mtick tests' intermediate nodes spell them.
  expectNames({{&c.allowedCouplings, "Allowed Couplings"},
               {&c.allowedFetchRelativeTo, "Allowed FetchRelativeTo"},
               {&c.allowedFetchDataTypes, "Allowed FetchDataType"},
               {&c.allowedTriggerTypes, "Allowed TriggerType"},
               {&c.allowedTriggerModifiers, "Allowed TriggerModifiers"},
               {&c.allowedAcquisitionTypes, "Allowed AcquisitionTypes"},
               {&c.allowedCalSignals, "Allowed CalSignals"},
               {&c.defaultTriggerSlope, "Default Trigger Slope"},
               {&c.maximumAllowableDecimation, "Maximum Allowable Decimation"},
               {&c.autoTriggerLongWaitTime, "Auto Trigger Long Wait Time (seconds)"},
               {&c.autoTriggerShortWaitTime, "Auto Trigger Short Wait Time (seconds)"},
               {&c.numberOfPipelinedStages, "Number of Piplelined Stages"},
               {&c.syncPulseTerminal, "Sync Pulse Pulse Terminal"},
               {&c.startTriggerEventInTopography, "Start Trigger Event In Topography"},
               {&c.referenceTriggerEventInTopography, "Reference Trigger Event In Topography"},
               {&c.pipelineDelay, "Pipeline delay"}});
}

}  // namespace

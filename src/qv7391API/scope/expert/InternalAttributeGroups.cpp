/*
 * Constructs the four internal groups. The sample-clock-offset group chains three pieces: a lambda
 * that calls the board, a FunctorGetter built from it, and a read-on-the-fly attribute built from
 * that getter. The other groups register fixed defaults, with the timebase rate taken from
 * AttributeDefaults. Their ConstantAttribute members register with the registry directly.
 */
#include "expert/InternalAttributeGroups.h"

namespace qvsdo {

// Initialization follows header order: first the lambda, then the getter made from it, then the
// context, then the attribute that takes both.
SampleClockOffsetAttributeGroup::SampleClockOffsetAttributeGroup(atat::AttributeRegistry& registry,
                                                                 AccessorSet& accessors,
                                                                 HardwareInterface& hardware)
    : readSampleClockOffset([board = &hardware] { return board->getSampleClockOffset(); }),
      sampleClockOffsetGetter(readSampleClockOffset),
      context{&registry, &accessors, nullptr},
      library8581(context, 8581, 1u),
      absoluteSampleClockOffset(context, 1150374, 0.0, sampleClockOffsetGetter),
      library12237(context, 12237, 1) {}

// actualSampleRateCopy and sampleClockRate both start at defaults.timebaseRate, which must be set.
// fpgaClockRate starts at 125e6 and sampleToFpgaClockRatio at 2.0.
InternalTimingAttributeGroup::InternalTimingAttributeGroup(atat::AttributeRegistry& registry,
                                                           AccessorSet& accessors,
                                                           const AttributeDefaults& defaults)
    : context{&registry, &accessors, nullptr},
      mtickPeriod(context, 8546, 1u),
      mtickDutyCycle(context, 12226, 0.25),
      mtickTimestampCorrection(context, 8637, true),
      library12377(12377, registry, true),
      library10883(context, 10883, false),
      library6468(6468, registry, true),
      fpgaClockRateTimesDecimation(context, 10736, 0u),
      roundedTimebaseRate(context, 10737, 1u),
      actualSampleRateCopy(context, 10734, defaults.timebaseRate.value()),
      fpgaClockRate(context, 10735, 125e6),
      sampleClockRate(context, 4867, defaults.timebaseRate.value()),
      mtickPipelineDelayGranularity(context, 6469, 1u),
      mtickPipelineDelayCount(context, 6470, 4u),
      mtickPipelineDelayMaximum(context, 6471, 6250000u),
      sampleClockPeriod(context, 12380, 0.0),
      library10768(context, 10768, false),
      sampleToFpgaClockRatio(context, 10706, 2.0),
      library8848(8848, registry, 0x03000000u),
      library8849(8849, registry, 0x0100C000u),
      effectiveStartToRefHoldoff(context, 8638, 0.0),
      minimumRefToRefHoldoff(context, 8639, 0.0),
      library8551(context, 8551, 0.0),
      library8796(context, 8796, 0.0),
      mtickStartTriggerMaster(context, 8633, 0u),
      mtickReferenceTriggerMaster(context, 8634, 0u),
      referenceClockRateCopy(context, 10882, 1e7),
      minimumMtickTimebaseAdjustment(context, 8982, 0.0),
      library5124(context, 5124, static_cast<qvajel_Edge>(0)),
      externalSampleClockFlagA(context, 12238, true),
      externalSampleClockFlagB(context, 12239, true),
      referenceClockSourceFlag(context, 12240, true),
      library12241(context, 12241, false),
      startTriggerType(context, MappedSmartStateSetter::kStartTriggerTypeId,
                       static_cast<qvajel_TriggerType>(4)),
      library5145(context, 5145, static_cast<qvajel_TriggerType>(4)),
      library5168(context, 5168, static_cast<qvajel_Edge>(0)),
      library12235(context, 12235, static_cast<qvajel_TriggerType>(4)),
      library12236(context, 12236, static_cast<qvajel_TriggerType>(4)) {}

// String members start at empty text, "PXI_Clk", "VAL_PXI_CLK" or "OnboardClock". library6226 and
// library4872 both start at "OnboardClock", the first as a registry constant.
InternalClockingAttributeGroup::InternalClockingAttributeGroup(atat::AttributeRegistry& registry,
                                                               AccessorSet& accessors)
    : context{&registry, &accessors, nullptr},
      library8792(context, 8792, true),
      referenceClockSourceFlag(context, 12110, false),
      library8545(context, 8545, ""),
      library8627(context, 8627, "PXI_Clk"),
      exportedSyncPulseTerminal(context, 8550, ""),
      exportedStartTriggerTerminal(context, 8622, ""),
      exportedReferenceTriggerTerminal(context, 8623, ""),
      library8793(context, 8793, "VAL_PXI_CLK"),
      referenceClockExportFlag(context, 12111, false),
      library6226(6226, registry, "OnboardClock"),
      library4872(context, 4872, "OnboardClock"),
      library5127(context, 5127, ""),
      useAlternateSyncPulseSource(context, 12195, false),
      alternateSyncPulseSource(context, 12196, "") {}

// Needs no AttributeDefaults. The rate values start at 0u and 1u, and the input delay starts at
// 0.0.
InternalSyncAttributeGroup::InternalSyncAttributeGroup(atat::AttributeRegistry& registry,
                                                       AccessorSet& accessors)
    : context{&registry, &accessors, nullptr},
      roundedTimebaseRate(context, 8790, 0u),
      referenceClockRateTimesDecimation(context, 8791, 1u),
      totalInputDelay(context, 1150261, 0.0) {}

}  // namespace qvsdo

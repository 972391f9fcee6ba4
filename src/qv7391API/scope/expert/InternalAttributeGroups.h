// The device-wide groups that exist mainly for multi-module synchronization and the outside
// synchronization library. Members named libraryNNNN are read by no rule of the expert: they hold
// what the library writes, with the type and default it expects.
#pragma once

#include <boost/function.hpp>
#include <cstdint>
#include <string>

#include "atat/FunctorGetter.h"
#include "expert/AttributeKinds.h"
#include "hardware/HardwareInterface.h"
#include "qvsdo/session/AttributeDefaults.h"

namespace qvsdo {

// Exposes the board's sample clock offset through a getter. Member order here decides construction
// order and must not change.
class SampleClockOffsetAttributeGroup {
 public:
  // The hardware object is not owned and must outlive the group.
  SampleClockOffsetAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors,
                                  HardwareInterface& hardware);
  // The group can be neither copied nor assigned, because the getter is built from a sibling
  // member and the lambda holds the board's address.
  SampleClockOffsetAttributeGroup(const SampleClockOffsetAttributeGroup&) = delete;
  SampleClockOffsetAttributeGroup& operator=(const SampleClockOffsetAttributeGroup&) = delete;

  // Declared before sampleClockOffsetGetter, which is constructed from it.
  boost::function<double()> readSampleClockOffset;
  // Declared before absoluteSampleClockOffset, which is constructed with it.
  atat::FunctorGetter<double> sampleClockOffsetGetter;
  // Must precede the three attributes below, which are built from it.
  AttributeContext context;
  // Defaults to 1u; library12237 beside it defaults to 1.
  ReadOnlyAttribute<uint32_t> library8581;
  ReadOnTheFlyAttribute<double> absoluteSampleClockOffset;  // 1150374
  ReadOnlyAttribute<int32_t> library12237;
};

// Timing values shared with the synchronization library; only actualSampleRateCopy and
// sampleClockRate read AttributeDefaults.
class InternalTimingAttributeGroup {
 public:
  InternalTimingAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors,
                               const AttributeDefaults& defaults);
  InternalTimingAttributeGroup(const InternalTimingAttributeGroup&) = delete;
  InternalTimingAttributeGroup& operator=(const InternalTimingAttributeGroup&) = delete;

  // Declared before every attribute, which is built from it in member order.
  AttributeContext context;
  StandardAttribute<uint32_t> mtickPeriod;           // 8546, in FPGA clocks
  StandardAttribute<double> mtickDutyCycle;          // 12226
  StandardAttribute<bool> mtickTimestampCorrection;  // 8637
  // The ConstantAttribute members here register with the registry directly, not through context.
  ConstantAttribute<bool> library12377;
  ReadOnlyAttribute<bool> library10883;
  ConstantAttribute<bool> library6468;
  ReadOnlyAttribute<uint64_t> fpgaClockRateTimesDecimation;   // 10736
  ReadOnlyAttribute<uint64_t> roundedTimebaseRate;            // 10737
  ReadOnlyAttribute<double> actualSampleRateCopy;             // 10734
  ReadOnlyAttribute<double> fpgaClockRate;                    // 10735
  ReadOnlyAttribute<double> sampleClockRate;                  // 4867
  ReadOnlyAttribute<uint32_t> mtickPipelineDelayGranularity;  // 6469
  ReadOnlyAttribute<uint32_t> mtickPipelineDelayCount;        // 6470
  ReadOnlyAttribute<uint32_t> mtickPipelineDelayMaximum;      // 6471
  ReadOnlyAttribute<double> sampleClockPeriod;                // 12380
  ReadOnlyAttribute<bool> library10768;
  ReadOnlyAttribute<double> sampleToFpgaClockRatio;  // 10706
  // Its default is given as a hex literal, as is library8849's.
  ConstantAttribute<uint32_t> library8848;
  ConstantAttribute<uint32_t> library8849;
  ReadOnlyAttribute<double> effectiveStartToRefHoldoff;  // 8638
  ReadOnlyAttribute<double> minimumRefToRefHoldoff;      // 8639
  StandardAttribute<double> library8551;
  StandardAttribute<double> library8796;
  StandardAttribute<uint32_t> mtickStartTriggerMaster;       // 8633
  StandardAttribute<uint32_t> mtickReferenceTriggerMaster;   // 8634
  ReadOnlyAttribute<double> referenceClockRateCopy;          // 10882
  ReadOnlyAttribute<double> minimumMtickTimebaseAdjustment;  // 8982
  StandardAttribute<qvajel_Edge> library5124;
  ReadOnlyAttribute<bool> externalSampleClockFlagA;  // 12238
  ReadOnlyAttribute<bool> externalSampleClockFlagB;  // 12239
  // Shares its name with InternalClockingAttributeGroup::referenceClockSourceFlag but is a
  // different attribute. This one is ID 12240 with default true; that one is 12110 with default
  // false.
  ReadOnlyAttribute<bool> referenceClockSourceFlag;  // 12240
  ReadOnlyAttribute<bool> library12241;
  // Registered under MappedSmartStateSetter::kStartTriggerTypeId instead of a literal. This member
  // and library5145, library12235 and library12236 all default to the same cast of 4.
  StandardAttribute<qvajel_TriggerType> startTriggerType;  // 5011
  StandardAttribute<qvajel_TriggerType> library5145;
  StandardAttribute<qvajel_Edge> library5168;
  ReadOnlyAttribute<qvajel_TriggerType> library12235;
  StandardAttribute<qvajel_TriggerType> library12236;
};

// String and flag state for clock and sync routing, all device-wide and built without
// AttributeDefaults.
class InternalClockingAttributeGroup {
 public:
  InternalClockingAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors);
  InternalClockingAttributeGroup(const InternalClockingAttributeGroup&) = delete;
  InternalClockingAttributeGroup& operator=(const InternalClockingAttributeGroup&) = delete;

  AttributeContext context;
  ReadOnlyAttribute<bool> library8792;
  ReadOnlyAttribute<bool> referenceClockSourceFlag;  // 12110
  StandardAttribute<std::string> library8545;
  StandardAttribute<std::string> library8627;
  // The three exported-terminal strings start empty.
  ReadOnlyAttribute<std::string> exportedSyncPulseTerminal;         // 8550
  ReadOnlyAttribute<std::string> exportedStartTriggerTerminal;      // 8622
  ReadOnlyAttribute<std::string> exportedReferenceTriggerTerminal;  // 8623
  ReadOnlyAttribute<std::string> library8793;
  ReadOnlyAttribute<bool> referenceClockExportFlag;  // 12111
  // A registry constant; library4872 below holds the same default "OnboardClock" as a read-only
  // attribute.
  ConstantAttribute<std::string> library6226;
  ReadOnlyAttribute<std::string> library4872;
  StandardAttribute<std::string> library5127;
  // Paired with alternateSyncPulseSource; off by default, with an empty source.
  StandardAttribute<bool> useAlternateSyncPulseSource;      // 12195
  StandardAttribute<std::string> alternateSyncPulseSource;  // 12196
};

class InternalSyncAttributeGroup {
 public:
  InternalSyncAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors);
  InternalSyncAttributeGroup(const InternalSyncAttributeGroup&) = delete;
  InternalSyncAttributeGroup& operator=(const InternalSyncAttributeGroup&) = delete;

  AttributeContext context;
  // Shares its name with InternalTimingAttributeGroup::roundedTimebaseRate but is a different
  // attribute. This one is ID 8790 with default 0u; that one is 10737 with default 1u.
  ReadOnlyAttribute<uint64_t> roundedTimebaseRate;                // 8790
  ReadOnlyAttribute<uint64_t> referenceClockRateTimesDecimation;  // 8791
  ReadOnlyAttribute<double> totalInputDelay;                      // 1150261
};

}  // namespace qvsdo

/*
 * Constructs the three trigger groups by giving each attribute the group's context, a fixed id and
 * a default value.
 */
#include "expert/TriggerAttributeGroups.h"

namespace qvsdo {

// The context is declared before every attribute, so it is complete when they are built from it;
// its third field stays null. Both source attributes default to "VAL_IMMEDIATE" for the reference
// trigger and "VAL_NO_SOURCE" for advance and arm-reference. Hysteresis, at 0.25, is the only
// non-zero numeric default.
TriggerAttributeGroup::TriggerAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors)
    : context{&registry, &accessors, nullptr},
      triggerSource(context, 1250013, "VAL_IMMEDIATE"),
      advanceTriggerSource(context, 1150094, "VAL_NO_SOURCE"),
      armReferenceTriggerSource(context, 1150095, "VAL_NO_SOURCE"),
      triggerType(context, 1250012, kTriggerTypeImmediate),
      triggerSlope(context, 1250018, kTriggerSlopePositive),
      triggerCoupling(context, 1250014, kTriggerCouplingDc),
      triggerWindowMode(context, 1150012, kTriggerWindowModeEntering),
      triggerLevel(context, 1250017, 0.0),
      triggerHysteresis(context, 1150006, 0.25),
      triggerWindowLowLevel(context, 1150013, 0.0),
      triggerWindowHighLevel(context, 1150014, 0.0),
      triggerModifier(context, 1250102, kTriggerModifierNone),
      triggerHoldoff(context, 1250016, 0.0),
      triggerDelay(context, 1250015, 0.0),
      lowThresholdOverride(context, 1150227, 0),
      highThresholdOverride(context, 1150228, 0),
      startToRefTriggerHoldoff(context, 1150103, 0.0),
      endOfRecordToAdvanceHoldoff(context, 1150366, 0.0) {}

// Unlike the other groups, this one goes through the mapped policy pair rather than the
// AccessorSet. Its id comes from MappedSmartStateSetter::kStartTriggerSourceId.
StartTriggerSourceAttributeGroup::StartTriggerSourceAttributeGroup(atat::AttributeRegistry& registry,
                                                                   MappedPolicyPair& policies)
    : context{&registry, &policies, nullptr},
      startTriggerSource(context, MappedSmartStateSetter::kStartTriggerSourceId, "VAL_IMMEDIATE") {}

VideoTriggerAttributeGroup::VideoTriggerAttributeGroup(atat::AttributeRegistry& registry,
                                                       AccessorSet& accessors)
    : context{&registry, &accessors, nullptr},
      event(context, 1250205, kTvTriggerEventField1),
      lineNumber(context, 1250206, 0),
      signalFormat(context, 1250201, kTvTriggerSignalFormatMNtsc),
      polarity(context, 1250204, kTvTriggerPolarityPositive),
      enableDcRestore(context, 1150093, false) {}

}  // namespace qvsdo

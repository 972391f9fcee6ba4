// The device-wide trigger settings: reference, advance and arm-reference triggers, the start
// trigger source and the video trigger.
#pragma once

#include <cstdint>
#include <string>

#include "expert/AttributeKinds.h"

namespace qvsdo {

// Reference-trigger settings, plus the advance and arm-reference sources and the holdoffs. Each
// attribute is bound through context to the session's registry and accessors under the id noted
// beside it.
class TriggerAttributeGroup {
 public:
  TriggerAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors);
  // Copying is deleted, so each group exists as one registered instance.
  TriggerAttributeGroup(const TriggerAttributeGroup&) = delete;
  TriggerAttributeGroup& operator=(const TriggerAttributeGroup&) = delete;

  // Must stay declared before the attributes, because each attribute is constructed from it.
  AttributeContext context;
  StandardAttribute<std::string> triggerSource;              // 1250013
  StandardAttribute<std::string> advanceTriggerSource;       // 1150094
  StandardAttribute<std::string> armReferenceTriggerSource;  // 1150095
  StandardAttribute<TriggerType> triggerType;                // 1250012
  StandardAttribute<TriggerSlope> triggerSlope;              // 1250018
  StandardAttribute<TriggerCoupling> triggerCoupling;        // 1250014
  StandardAttribute<TriggerWindowMode> triggerWindowMode;    // 1150012
  StandardAttribute<double> triggerLevel;                    // 1250017
  StandardAttribute<double> triggerHysteresis;               // 1150006
  StandardAttribute<double> triggerWindowLowLevel;           // 1150013
  StandardAttribute<double> triggerWindowHighLevel;          // 1150014
  StandardAttribute<TriggerModifier> triggerModifier;        // 1250102
  StandardAttribute<double> triggerHoldoff;                  // 1250016
  StandardAttribute<double> triggerDelay;                    // 1250015
  StandardAttribute<int32_t> lowThresholdOverride;           // 1150227
  StandardAttribute<int32_t> highThresholdOverride;          // 1150228
  StandardAttribute<double> startToRefTriggerHoldoff;        // 1150103
  StandardAttribute<double> endOfRecordToAdvanceHoldoff;     // 1150366
};

// Holds only the start trigger source, which uses the mapped policies instead of the AccessorSet.
class StartTriggerSourceAttributeGroup {
 public:
  StartTriggerSourceAttributeGroup(atat::AttributeRegistry& registry, MappedPolicyPair& policies);
  StartTriggerSourceAttributeGroup(const StartTriggerSourceAttributeGroup&) = delete;
  StartTriggerSourceAttributeGroup& operator=(const StartTriggerSourceAttributeGroup&) = delete;

  // The mapped counterpart of context, built from the registry and the mapped policy pair.
  MappedAttributeContext context;
  MappedAttribute startTriggerSource;  // 1150053
};

// Video-trigger settings: the event, the line number, the signal format, the polarity and DC
// restore.
class VideoTriggerAttributeGroup {
 public:
  VideoTriggerAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors);
  VideoTriggerAttributeGroup(const VideoTriggerAttributeGroup&) = delete;
  VideoTriggerAttributeGroup& operator=(const VideoTriggerAttributeGroup&) = delete;

  AttributeContext context;
  StandardAttribute<TvTriggerEvent> event;                // 1250205
  StandardAttribute<int32_t> lineNumber;                  // 1250206
  StandardAttribute<TvTriggerSignalFormat> signalFormat;  // 1250201
  StandardAttribute<TvTriggerPolarity> polarity;          // 1250204
  StandardAttribute<bool> enableDcRestore;                // 1150093
};

}  // namespace qvsdo

// Every attribute that a scope session declares for its device, grouped; each registers itself
// in the session's registry and stays reachable as a member for the expert's wiring.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "expert/ChannelAttributeGroup.h"
#include "expert/ClockingAttributeGroups.h"
#include "expert/DeviceAttributeGroups.h"
#include "expert/HorizontalAttributeGroups.h"
#include "expert/InternalAttributeGroups.h"
#include "expert/TriggerAttributeGroups.h"

namespace qvsdo {

class ScopeSessionAttributes {
 public:
  // Everything passed in belongs to the session and must outlive the set.
  ScopeSessionAttributes(atat::AttributeRegistry& registry, AccessorSet& accessors, MappedPolicyPair& mapped,
                         uint32_t channelCount, const AttributeDefaults& defaults,
                         HardwareInterface& hardware);
  ScopeSessionAttributes(const ScopeSessionAttributes&) = delete;
  ScopeSessionAttributes& operator=(const ScopeSessionAttributes&) = delete;

  uint32_t channelCount;
  FetchAttributeGroup fetch;
  HorizontalAttributeGroup horizontal;
  TriggerAttributeGroup trigger;
  VideoTriggerAttributeGroup videoTrigger;
  SampleClockOffsetAttributeGroup sampleClockOffset;
  InternalTimingAttributeGroup internalTiming;
  InternalClockingAttributeGroup internalClocking;
  InternalSyncAttributeGroup internalSync;
  AcquisitionAttributeGroup acquisition;
  // One record per channel, in index order; filled last, so channel attributes register last.
  std::vector<std::unique_ptr<ChannelAttributeGroup>> channels;
  DeviceAttributeGroup device;
  ClockingAttributeGroup clocking;
  OnboardMemoryAttributeGroup onboardMemory;
  RisAttributeGroup ris;
  StartTriggerSourceAttributeGroup startTriggerSource;
  ExportedTerminalAttributeGroup exportedTerminals;
};

}  // namespace qvsdo

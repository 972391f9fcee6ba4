// The device-wide settings not tied to timing, triggering or clocking, and the hardware-status
// attributes that read the board at every read.
#pragma once

#include <cstdint>
#include <string>

#include "atat/OnDemandAttribute.h"
#include "expert/AttributeKinds.h"
#include "hardware/HardwareInterface.h"

namespace qvsdo {

class DeviceAttributeGroup {
 public:
  DeviceAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors, uint32_t channelCount);
  DeviceAttributeGroup(const DeviceAttributeGroup&) = delete;
  DeviceAttributeGroup& operator=(const DeviceAttributeGroup&) = delete;

  AttributeContext context;
  ConstantAttribute<int32_t> channelCount;             // 1050203
  StandardAttribute<bool> cache;                       // 1050004
  StandardAttribute<CalSignal> calSignal;              // 1150234
  StandardAttribute<double> simulatedNoiseLevel;       // 1100124, handed to commitResolution
  StandardAttribute<double> maximumBandwidth;          // 1150321
  StandardAttribute<int32_t> preferredPacketSize;      // 1150322
  StandardAttribute<std::string> powerOutputTerminal;  // 1150129
  StandardAttribute<bool> flag1150355;                 // 1150355
};

// Its attributes stay in the registry when destroyed: destroy it only together with the registry.
class HardwareStatusAttributeGroup {
 public:
  // The hardware object is not owned and must outlive the group.
  HardwareStatusAttributeGroup(atat::AttributeRegistry& registry, HardwareInterface& hardware);
  HardwareStatusAttributeGroup(const HardwareStatusAttributeGroup&) = delete;
  HardwareStatusAttributeGroup& operator=(const HardwareStatusAttributeGroup&) = delete;

  OnDemandAttribute<double> deviceTemperature;      // 1150086
  OnDemandAttribute<int64_t> memorySize;            // 1150069
  OnDemandAttribute<int64_t> datapathCounter;       // 1150511
  OnDemandAttribute<bool> pllLocked;                // 1151303
  OnDemandAttribute<std::string> firmwareRevision;  // 1050510
};

}  // namespace qvsdo

// The probe-compensation square wave on the front-panel terminal: the FPGA's signal and its route
// to the connector, switched together through a device attribute outside the session states.
#pragma once

#include <string>

#include "atat/Attribute.h"
#include "atat/AttributeRegistry.h"
#include "atat/Setter.h"
#include "rocout/RouteSetting.h"

namespace qvsdo {

class HardwareInterface;

class ProbeCompensationInterface {
 public:
  virtual void enable() = 0;
  virtual void disable() = 0;
  virtual ~ProbeCompensationInterface() = default;
};

class ProbeCompensation : public ProbeCompensationInterface {
 public:
  static constexpr const char* kSource = "PulseWave0";
  static constexpr const char* kDestination = "PFI0";

  // Makes no hardware or routing call. The hardware and the routing session outlive the object.
  ProbeCompensation(HardwareInterface* hardware, rocout::RoCoSessionInterface& routing,
                    const std::string& routingDeviceName);
  ProbeCompensation(const ProbeCompensation&) = delete;
  ProbeCompensation& operator=(const ProbeCompensation&) = delete;
  // Switches the signal off and gives the route back; a failure cannot be reported any more.
  ~ProbeCompensation() override;

  // The signal first: a route that cannot be made leaves it on.
  void enable() override;
  void disable() override;

 private:
  HardwareInterface* hardware_;
  rocout::RouteSetting route_;
};

// The write policy of attribute 1150066, which owns the attribute.
class ProbeCompensationAttribute : public atat::Setter<bool> {
 public:
  static constexpr uint32_t kId = 1150066;

  // Registers the attribute; the registry and the probe compensation outlive this object.
  ProbeCompensationAttribute(atat::AttributeRegistry& registry,
                             ProbeCompensationInterface* probeCompensation);
  ProbeCompensationAttribute(const ProbeCompensationAttribute&) = delete;
  ProbeCompensationAttribute& operator=(const ProbeCompensationAttribute&) = delete;

  void beforeSet(iattr::AttributeInterface<bool>&) override {}
  void beforeReset(iattr::AttributeInterface<bool>&) override {}
  // Every set switches, also one that repeats the value.
  void afterSet(iattr::AttributeInterface<bool>& attribute) override;
  // Only the value goes back: the signal stays as it is until the next set.
  void afterReset(iattr::AttributeInterface<bool>& attribute) override;

 private:
  atat::Attribute<bool> attribute_;
  ProbeCompensationInterface* probeCompensation_;
};

}  // namespace qvsdo

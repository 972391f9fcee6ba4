/*
 * Switches the probe-compensation signal and its route together, and exposes that switch as a
 * boolean attribute. Enabling turns the hardware signal on before routing it, while disabling
 * gives the routes back before turning the signal off. The attribute's setter forwards every set
 * to the enable or disable call.
 */
#include "qvsdo/session/ProbeCompensation.h"

#include "hardware/HardwareInterface.h"

namespace qvsdo {

ProbeCompensation::ProbeCompensation(HardwareInterface* hardware, rocout::RoCoSessionInterface& routing,
                                     const std::string& routingDeviceName)
    : hardware_(hardware), route_(routing, routingDeviceName) {
  // Only records the route's endpoints; no route is made until enable runs.
  route_.setSource(kSource);
  route_.setDestinations(kDestination);
}

ProbeCompensation::~ProbeCompensation() {
  try {
    // Disabling releases every route first and then switches the hardware signal off.
    disable();
  } catch (...) {
    // Closing goes on whatever the board or the routing library answers.
  }
}

void ProbeCompensation::enable() {
  hardware_->enableProbeCompensation(1);
  // Stale routes are released before new ones are made.
  route_.releaseStale();
  route_.routeNew();
}

void ProbeCompensation::disable() {
  // Routes go first, so a throw from the routing library leaves the hardware signal on.
  route_.releaseAll();
  hardware_->enableProbeCompensation(0);
}

ProbeCompensationAttribute::ProbeCompensationAttribute(atat::AttributeRegistry& registry,
                                                       ProbeCompensationInterface* probeCompensation)
    : attribute_(kId, "", false, false, nullptr, nullptr, this), probeCompensation_(probeCompensation) {
  registry.addAttribute(attribute_);
}

void ProbeCompensationAttribute::afterSet(iattr::AttributeInterface<bool>& attribute) {
  if (attribute.getCoercedValue()) {
    probeCompensation_->enable();
  } else {
    probeCompensation_->disable();
  }
}

void ProbeCompensationAttribute::afterReset(iattr::AttributeInterface<bool>& attribute) {
  // Marking the value dirty makes the default count as a pending change without calling enable or
  // disable.
  attribute.setCoercedValue(attribute.getDefaultValue());
  attribute.setDirty(true);
}

}  // namespace qvsdo

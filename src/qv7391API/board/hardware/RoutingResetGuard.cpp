/*
 * Brackets a device reset with routing-session notices: the constructor announces it, and the
 * destructor announces the end only if that announcement succeeded and complete() was not called.
 */
#include "hardware/RoutingResetGuard.h"

#include <exception>
#include <utility>

#include "rocout/session/RoCoSessionInterface.h"

namespace qv7391API {

RoutingResetGuard::RoutingResetGuard(std::shared_ptr<rocout::RoCoSessionInterface> routing,
                                     const char* deviceName)
    : routing_(std::move(routing)), deviceName_(deviceName != nullptr ? deviceName : "") {
  // On failure initiated_ stays false, so no completion is sent for a reset never announced.
  try {
    initiate();
  } catch (const std::exception&) {
  }
}

RoutingResetGuard::~RoutingResetGuard() {
  if (!initiated_ || !routing_) return;
  try {
    routing_->completeDeviceReset(deviceName_.c_str());
  } catch (const std::exception&) {
  }
}

void RoutingResetGuard::initiate() {
  if (!routing_) return;  // a board without routing has nobody to tell
  routing_->initiateDeviceReset(deviceName_.c_str());
  initiated_ = true;
}

void RoutingResetGuard::complete() {
  // Cleared before the call, so even if completion throws, the destructor does not send it again.
  initiated_ = false;
  if (routing_) routing_->completeDeviceReset(deviceName_.c_str());
}

}  // namespace qv7391API

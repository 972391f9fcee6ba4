/*
 * Builds a route step by step through the routing session and destroys it on release.
 */
#include "rocout/ProgrammedRoute.h"

#include "rocout/session/RoCoSessionInterface.h"

namespace rocout {

void ProgrammedRoute::make(const std::string& source, const std::string& destination) {
  number_ = session_.calculateRoute(source.c_str(), destination.c_str(), nullptr);
  // The stage moves forward only after each call returns, so a throw leaves the last stage that
  // finished.
  stage_ = kCalculated;
  session_.reserveRoute(number_);
  stage_ = kReserved;
  session_.programRoute(number_);
  stage_ = kProgrammed;
}

void ProgrammedRoute::release() noexcept {
  if (stage_ != kNone) {
    try {
      session_.destroyRoute(number_);
    } catch (...) {
    }
  }
  // The stage and number are reset even when destroyRoute threw.
  stage_ = kNone;
  number_ = 0;
}

}  // namespace rocout

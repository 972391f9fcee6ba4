// Tells the routing library that a device reset begins, and that it ended when the guard goes.
#pragma once

#include <memory>
#include <string>

namespace rocout {
class RoCoSessionInterface;
}

namespace qv7391API {

class RoutingResetGuard {
 public:
  // Asks for the reset; a standard exception from the routing session is swallowed and leaves the
  // reset not initiated.
  RoutingResetGuard(std::shared_ptr<rocout::RoCoSessionInterface> routing, const char* deviceName);
  // Completes an initiated reset, swallowing standard exceptions.
  ~RoutingResetGuard();
  RoutingResetGuard(const RoutingResetGuard&) = delete;
  RoutingResetGuard& operator=(const RoutingResetGuard&) = delete;

  bool initiated() const { return initiated_; }
  // Asks for the reset again; failures propagate.
  void initiate();
  // Completes the reset now and forgets it; failures propagate.
  void complete();

 private:
  std::shared_ptr<rocout::RoCoSessionInterface> routing_;
  std::string deviceName_;
  bool initiated_ = false;
};

}  // namespace qv7391API

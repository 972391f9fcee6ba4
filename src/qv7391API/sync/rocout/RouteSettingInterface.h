// One source terminal kept routed to a set of destination terminals.
#pragma once

#include <string>

namespace rocout {

class RouteSettingInterface {
 public:
  virtual ~RouteSettingInterface() = default;
  virtual void setSource(const std::string& terminal) = 0;
  virtual void setDestinations(const std::string& terminalList) = 0;
  virtual void releaseAll() = 0;
  virtual void releaseStale() = 0;
  virtual void routeNew() = 0;
};

}  // namespace rocout

// Owners state the wanted source and destinations at any time; a commit (releaseStale, then
// routeNew) makes only the routes that are new and releases only those no longer wanted. Names
// are qualified for the device and compared without regard to letter case.
#pragma once

#include <set>
#include <string>

#include "atat/CaseInsensitiveLess.h"
#include "rocout/ProgrammedRoute.h"
#include "rocout/RouteSettingInterface.h"

namespace rocout {

class RoCoSessionInterface;

using TerminalSet = std::set<std::string, atat::CaseInsensitiveLess>;

class RouteSetting final : public RouteSettingInterface {
 public:
  // The session must outlive the setting.
  RouteSetting(RoCoSessionInterface& session, std::string deviceName);
  RouteSetting(const RouteSetting&) = delete;
  RouteSetting& operator=(const RouteSetting&) = delete;
  // Destroys the routes without resetting their terminals.
  ~RouteSetting() override = default;

  void setSource(const std::string& terminal) override;
  // A comma-separated list; blanks around names and empty pieces are dropped.
  void setDestinations(const std::string& terminalList) override;
  // Destroys every route and resets its destination to "default"; never fails.
  void releaseAll() override;
  // Releases what the wanted state no longer holds; everything when the source changed.
  void releaseStale() override;
  // Routes the wanted destinations that have no route yet; a failure propagates at once and
  // leaves the routes made before it in place.
  void routeNew() override;

  const std::string& source() const { return source_; }
  const std::string& committedSource() const { return committedSource_; }
  const TerminalSet& destinations() const { return destinations_; }

 private:
  void releaseWorkSet();

  RoCoSessionInterface& session_;
  std::string deviceName_;
  std::string source_;
  std::string committedSource_;
  TerminalSet destinations_;
  RouteTable routes_;
  TerminalSet work_;
};

}  // namespace rocout

// One device signal exported to a set of terminals. Each destination has a route setting of its
// own, so any one of them can be given back without touching the others.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "midt/ValueNodes.h"
#include "qvsdo/TerminalNames.h"
#include "qvsdo/routes/RouteRegistration.h"
#include "rocout/RouteSetting.h"

namespace rocout {
class RoCoSessionInterface;
}

namespace qvsdo {

class DestinationRouteNode {
 public:
  using List = RouteRegistration<DestinationRouteNode>::List;
  using CommittedRoutes =
      std::map<std::string, std::unique_ptr<rocout::RouteSetting>, atat::CaseInsensitiveLess>;

  // The session must outlive the node; the node is listed until it is destroyed.
  DestinationRouteNode(List& list, rocout::RoCoSessionInterface& session, std::string deviceName,
                       std::string sourceTerminal);
  DestinationRouteNode(const DestinationRouteNode&) = delete;
  DestinationRouteNode& operator=(const DestinationRouteNode&) = delete;
  // Destroys the routes without resetting their terminals, then leaves the list.
  ~DestinationRouteNode() = default;

  // Gives back the routes of destinations no longer requested.
  void removeStaleRoutes();
  // Routes the requested destinations that have none yet, in set order. A failure deletes the
  // half-made route and propagates; the destinations routed before it stay committed.
  void addNewRoutes();
  // Gives back every route; the requested set stays, so the next commit makes them again.
  void releaseAll();
  // Deletes each named destination's route and resets its terminal to "default"; names without
  // a committed route are skipped, and a failing reset is ignored, so releasing never fails.
  void releaseDestinations(const std::vector<std::string>& names);

  const std::string& sourceTerminal() const { return sourceTerminal_; }
  const midt::types::NoCaseStringSet& requestedDestinations() const { return requested_; }
  const CommittedRoutes& committedRoutes() const { return committed_; }

 private:
  RouteRegistration<DestinationRouteNode> registration_;
  rocout::RoCoSessionInterface& session_;
  std::string deviceName_;
  std::string sourceTerminal_;
  midt::types::NoCaseStringSet requested_;
  CommittedRoutes committed_;

 public:
  midt::ReferenceNode<midt::types::NoCaseStringSet> requestedVertex;  // "DestinationRouteNode"
};

}  // namespace qvsdo

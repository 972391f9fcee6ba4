/*
 * Keeps one device signal's routes in step with the set of destinations requested for it. The
 * verify pass writes the requested set through requestedVertex. The commit pass compares that set
 * with the map of committed route settings: it releases the ones no longer requested and makes one
 * route for each new destination. Both collections compare names without regard to letter case.
 */
#include "qvsdo/routes/DestinationRouteNode.h"

#include <exception>
#include <utility>

#include "rocout/session/RoCoSessionInterface.h"

namespace qvsdo {

// The vertex holds the address of requested_, so whatever is written through it is the set that
// the commit methods read.
DestinationRouteNode::DestinationRouteNode(List& list, rocout::RoCoSessionInterface& session,
                                           std::string deviceName, std::string sourceTerminal)
    : registration_(list, this),
      session_(session),
      deviceName_(std::move(deviceName)),
      sourceTerminal_(std::move(sourceTerminal)),
      requestedVertex(&requested_, "DestinationRouteNode") {}

void DestinationRouteNode::removeStaleRoutes() {
  // The names are collected first, because releaseDestinations erases from committed_, and erasing
  // while this loop walks the map would invalidate its iterator.
  std::vector<std::string> stale;
  for (const auto& entry : committed_) {
    if (!requested_.contains(entry.first)) stale.push_back(entry.first);
  }
  releaseDestinations(stale);
}

void DestinationRouteNode::addNewRoutes() {
  for (const std::string& destination : requested_) {
    if (committed_.contains(destination)) continue;
    // A new setting for each destination lets that destination be released later on its own.
    auto setting = std::make_unique<rocout::RouteSetting>(session_, deviceName_);
    setting->setSource(sourceTerminal_);
    setting->setDestinations(destination);
    setting->releaseStale();
    setting->routeNew();
    // The route is recorded only after routeNew returns. If it throws, the unique_ptr deletes the
    // setting and the destination stays uncommitted, so the next commit tries it again.
    committed_.emplace(destination, std::move(setting));
  }
}

void DestinationRouteNode::releaseAll() {
  std::vector<std::string> all;
  for (const auto& entry : committed_) all.push_back(entry.first);
  releaseDestinations(all);
}

void DestinationRouteNode::releaseDestinations(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    // Terminals this node never routed belong to someone else: they are left alone.
    if (committed_.erase(name) == 0) continue;
    try {
      // The erase above has already destroyed the setting; the terminal, qualified with the device
      // name, is then reset.
      session_.resetTerminal(qualifyTerminalName(deviceName_, name).c_str(), "default");
    } catch (const std::exception&) {
      // The route is gone already; a terminal left as routed does not fail the release.
    }
  }
}

}  // namespace qvsdo

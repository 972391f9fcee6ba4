// The device's five imports: each routes the source terminal a trigger-source attribute names to
// one of the device's own import terminals. The verify pass writes the source name into the
// route's "Source Route" vertex; the commit pass makes the route.
#pragma once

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

class ImportedRoute {
 public:
  using List = RouteRegistration<ImportedRoute>::List;

  // The session must outlive the route; the route is listed until it is destroyed.
  ImportedRoute(List& list, rocout::RoCoSessionInterface& session, const std::string& deviceName,
                TerminalAlias alias, const std::string& importTerminal);
  ImportedRoute(const ImportedRoute&) = delete;
  ImportedRoute& operator=(const ImportedRoute&) = delete;
  // Destroys the route without resetting its terminal, then leaves the list.
  ~ImportedRoute() = default;

  // Routes the current source; an empty source only releases what was routed before.
  void commit();
  // Gives the route back; the requested source stays, so the next commit makes it again.
  void release();

  const rocout::RouteSetting& setting() const { return setting_; }

 private:
  RouteRegistration<ImportedRoute> registration_;
  rocout::RouteSetting setting_;
  TerminalAlias alias_;
  std::string sourceName_;

 public:
  midt::ReferenceNode<std::string> sourceRoute;  // "Source Route", bound to the source name
};

class ImportedRoutes {
 public:
  ImportedRoutes(rocout::RoCoSessionInterface& session, const std::string& deviceName,
                 const TerminalAlias& alias);
  ImportedRoutes(const ImportedRoutes&) = delete;
  ImportedRoutes& operator=(const ImportedRoutes&) = delete;

  // In the order the commit and invalidation walk them.
  const ImportedRoute::List& routes() const { return routes_; }

 private:
  ImportedRoute::List routes_;

 public:
  ImportedRoute referenceTrigger;  // "ImportedReferenceTrigger"
  ImportedRoute startTrigger;      // "ImportedStartTrigger"
  ImportedRoute advanceTrigger;    // "ImportedAdvanceTrigger"
  ImportedRoute armTrigger;        // "ImportedArmTrigger"
  ImportedRoute syncPulse;         // "ImportedSyncPulse"
};

}  // namespace qvsdo

/*
 * Routes the source terminals of five trigger-source attributes to the device's import terminals,
 * one ImportedRoute each. A route's destination is fixed when it is built; its source name is
 * written through the sourceRoute vertex. Commit resolves that name and remakes the route. Each
 * route registers in routes_ in declaration order.
 */
#include "qvsdo/routes/ImportedRoutes.h"

#include <utility>

namespace qvsdo {

ImportedRoute::ImportedRoute(List& list, rocout::RoCoSessionInterface& session, const std::string& deviceName,
                             TerminalAlias alias, const std::string& importTerminal)
    : registration_(list, this),
      setting_(session, deviceName),
      alias_(std::move(alias)),
      sourceRoute(&sourceName_, "Source Route") {
  // The destination never changes after construction; only the source varies between commits.
  setting_.setDestinations(importTerminal);
}

void ImportedRoute::commit() {
  // The alias is applied first and the result is then normalized.
  setting_.setSource(normalizeTerminalName(alias_(sourceName_)));
  setting_.releaseStale();
  setting_.routeNew();
}

void ImportedRoute::release() { setting_.releaseAll(); }

// routes_ is declared before the five routes, so it already exists when they register; the list
// order is reference, start, advance, arm, then sync pulse.
ImportedRoutes::ImportedRoutes(rocout::RoCoSessionInterface& session, const std::string& deviceName,
                               const TerminalAlias& alias)
    : referenceTrigger(routes_, session, deviceName, alias, "ImportedReferenceTrigger"),
      startTrigger(routes_, session, deviceName, alias, "ImportedStartTrigger"),
      advanceTrigger(routes_, session, deviceName, alias, "ImportedAdvanceTrigger"),
      armTrigger(routes_, session, deviceName, alias, "ImportedArmTrigger"),
      syncPulse(routes_, session, deviceName, alias, "ImportedSyncPulse") {}

}  // namespace qvsdo

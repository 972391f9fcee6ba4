// The scope model's dependency graph over a session's attribute set: value vertices, the verify,
// commit and fetch roots, and the builders hung below them. Built once; never changed after.
#pragma once

#include <cstdint>
#include <string>

#include "qvsdo/BuilderRoot.h"
#include "qvsdo/CommitSettingsNodeGroup.h"
#include "qvsdo/ConstantNodeGroup.h"
#include "qvsdo/DeviceNodeGroup.h"
#include "qvsdo/FetchParameters.h"
#include "qvsdo/TerminalNames.h"
#include "qvsdo/routes/DestinationRoutes.h"
#include "qvsdo/routes/ImportedRoutes.h"

namespace rocout {
class RoCoSessionInterface;
}

namespace qvsdo {

class HardwareInterface;
class ScopeSessionAttributes;

class ScopeExpert {
 public:
  // The attribute set, hardware and routing session belong to the session and outlive the expert;
  // neither pointer may be null. The alias maps the driver's terminal names for the routes.
  ScopeExpert(ScopeSessionAttributes& attributes, HardwareInterface* hardware,
              rocout::RoCoSessionInterface* routing, const std::string& routingDeviceName,
              int32_t frameworkSession, const TerminalAlias& terminalAlias);
  ScopeExpert(const ScopeExpert&) = delete;
  ScopeExpert& operator=(const ScopeExpert&) = delete;
  virtual ~ScopeExpert();

  // Everything is committed again by the next commit pass: every commit builder runs, and every
  // route is given back so that it is made again.
  void invalidate();
  // Recovers a board whose sample clock lost its lock, makes the routes, then commits the
  // settings, clocks first. A failure ends the pass; what was done stays done.
  void commit();
  // Resolves the fetch values; they stay valid until the next resolution.
  const FetchParameters& resolveFetchParameters();
  // The graph as Graphviz text, computed on the first call: the graph never changes.
  std::string serializeDependencyTree();

  BuilderRoot& verifyRoot() { return verifyRoot_; }
  BuilderRoot& commitRoot() { return commitRoot_; }
  BuilderRoot& fetchRoot() { return fetchRoot_; }
  ConstantNodeGroup& allowedValues() { return allowedValues_; }
  CommitSettingsNodeGroup& commitSettings() { return commitSettings_; }
  DeviceNodeGroup& deviceVertices() { return deviceVertices_; }
  ImportedRoutes& importedRoutes() { return importedRoutes_; }
  DestinationRoutes& exportedTerminals() { return exportedTerminals_; }

 protected:
  ScopeSessionAttributes& attributes() { return *attributes_; }
  HardwareInterface& hardware() { return *hardware_; }

 private:
  void addChannelBuilders(uint32_t channel);
  void addDeviceDefaultEnforcers();
  void addHorizontalTimingBuilders();
  void addTriggerBuilders();
  void addFetchBuilders();
  void addClockingBuilders();
  void addSynchronizationBuilders(const std::string& routingDeviceName);

  ScopeSessionAttributes* attributes_;
  ConstantNodeGroup allowedValues_;
  CommitSettingsNodeGroup commitSettings_;
  DeviceNodeGroup deviceVertices_;
  HardwareInterface* hardware_;
  rocout::RoCoSessionInterface* routing_;
  ImportedRoutes importedRoutes_;
  BuilderRoot verifyRoot_;
  DestinationRoutes exportedTerminals_;
  BuilderRoot commitRoot_;
  BuilderRoot fetchRoot_;
  std::string graphText_;
  int32_t frameworkSession_;
};

}  // namespace qvsdo

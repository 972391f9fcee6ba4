// The 7391's session: the scope session completed with the device's graph, its capabilities, the
// range tables the plug-in hands to the IVI engine, and probe compensation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "atat/Attribute.h"
#include "atat/OnDemandAttribute.h"
#include "expert/MoonriseExpert.h"
#include "qvsdo/api/RangeTableAttributes.h"
#include "qvsdo/session/AttributeDefaults.h"
#include "qvsdo/session/ProbeCompensation.h"
#include "qvsdo/session/ScopeSession.h"

namespace hsaiGroupB {
class GroupBDevCaps;
}

namespace qv7391API {

class MoonriseHardwareInterface;

// The attribute defaults that depend on the device's capabilities.
qvsdo::AttributeDefaults makeAttributeDefaults(const hsaiGroupB::GroupBDevCaps& capabilities);
// Attribute 1150513, registered: the installed version's text, "N/A" when it cannot be read.
std::unique_ptr<atat::Attribute<std::string>> makeInstalledVersionAttribute(
    atat::AttributeRegistry& registry);

class MoonriseSession : public qvsdo::ScopeSession {
 public:
  static constexpr uint32_t kInstalledVersionId = 1150513;
  static constexpr uint32_t kDependencyTreeId = 1150263;

  MoonriseSession(std::shared_ptr<MoonriseHardwareInterface> hardware,
                  std::shared_ptr<rocout::RoCoSessionInterface> routing,
                  std::shared_ptr<hsaiGroupB::GroupBDevCaps> capabilities, std::string resourceName,
                  std::string routingDeviceName, int32_t sessionId);
  // Probe compensation is switched off before the graph and the base session go.
  ~MoonriseSession() override;

  MoonriseExpert& expert() { return expert_; }

 private:
  MoonriseSession(std::shared_ptr<MoonriseHardwareInterface> hardware,
                  std::shared_ptr<rocout::RoCoSessionInterface> routing,
                  std::shared_ptr<hsaiGroupB::GroupBDevCaps> capabilities,
                  const qvsdo::AttributeDefaults& defaults, std::string resourceName,
                  std::string routingDeviceName, int32_t sessionId);

  std::shared_ptr<hsaiGroupB::GroupBDevCaps> capabilities_;
  std::unique_ptr<atat::Attribute<std::string>> installedVersion_;
  MoonriseExpert expert_;
  qvsdo::OnDemandAttribute<std::string> dependencyTree_;
  RangeTableAttributes rangeTables_;
  qvsdo::ProbeCompensation probeCompensation_;
  qvsdo::ProbeCompensationAttribute probeCompensationAttribute_;
};

}  // namespace qv7391API

/*
 * Builds the 7391 session on top of the scope session. Attribute defaults are derived from the
 * device's capabilities before the base session is constructed. The session's own attributes are
 * then registered in member order: installed version, dependency tree, range tables, probe
 * compensation. The expert is handed to the state delegate once all of these exist. The destructor
 * takes it back first, so the delegate cannot reach it while the members are destroyed.
 */
#include "qvsdo/api/MoonriseSession.h"

#include <algorithm>
#include <utility>

#include "errors/Status.h"
#include "hardware/MoonriseHardwareInterface.h"
#include "platform/Folders.h"
#include "platform/HtlString.h"
#include "qvHsaiDevCaps/GroupB/GroupBDevCaps.h"

namespace qv7391API {

qvsdo::AttributeDefaults makeAttributeDefaults(const hsaiGroupB::GroupBDevCaps& capabilities) {
  // Kind 2 is the list the range tables use for high impedance. The default vertical range is its
  // largest entry; an empty list leaves the AttributeDefaults value untouched.
  const std::vector<double> ranges = capabilities.getValidVerticalRanges(2);
  qvsdo::AttributeDefaults defaults;
  defaults.inputImpedance = 1000000.0;
  if (!ranges.empty()) defaults.verticalRange = *std::max_element(ranges.begin(), ranges.end());
  defaults.binarySampleWidth = 16;
  defaults.resolution = capabilities.getResolution();
  defaults.timebaseRate = capabilities.getSampleRate();
  // sampleRate and risRate both take the maximum sample rate, while timebaseRate takes
  // getSampleRate.
  defaults.sampleRate = capabilities.getMaximumSampleRate();
  defaults.risRate = capabilities.getMaximumSampleRate();
  defaults.offsetCorrection = true;
  return defaults;
}

std::unique_ptr<atat::Attribute<std::string>> makeInstalledVersionAttribute(
    atat::AttributeRegistry& registry) {
  // A negative status code from the read leaves "N/A". The status is local, so that failure is
  // reported nowhere.
  std::string version = "N/A";
  {
    qverr::OwnedStatus status;
    qvhtl::String text;
    readInstalledVersion(text, status.status);
    if (status.status.code >= 0) version.assign(text.view());
  }
  auto attribute = std::make_unique<atat::Attribute<std::string>>(
      MoonriseSession::kInstalledVersionId, nullptr, false, version, nullptr, nullptr, nullptr);
  registry.addAttribute(*attribute);
  return attribute;
}

// makeAttributeDefaults dereferences capabilities, so a null pointer here is not allowed.
MoonriseSession::MoonriseSession(std::shared_ptr<MoonriseHardwareInterface> hardware,
                                 std::shared_ptr<rocout::RoCoSessionInterface> routing,
                                 std::shared_ptr<hsaiGroupB::GroupBDevCaps> capabilities,
                                 std::string resourceName, std::string routingDeviceName, int32_t sessionId)
    : MoonriseSession(hardware, routing, capabilities, makeAttributeDefaults(*capabilities),
                      std::move(resourceName), std::move(routingDeviceName), sessionId) {}

// Members initialise in declaration order, and these initialisers rely on it. expert_ uses the
// base's attributes and routing. dependencyTree_ calls expert_ only when read. rangeTables_ reads
// capabilities_ after the parameter was moved into it. probeCompensationAttribute_ points at
// probeCompensation_.
MoonriseSession::MoonriseSession(std::shared_ptr<MoonriseHardwareInterface> hardware,
                                 std::shared_ptr<rocout::RoCoSessionInterface> routing,
                                 std::shared_ptr<hsaiGroupB::GroupBDevCaps> capabilities,
                                 const qvsdo::AttributeDefaults& defaults, std::string resourceName,
                                 std::string routingDeviceName, int32_t sessionId)
    : ScopeSession(hardware, routing, defaults, std::move(resourceName), std::move(routingDeviceName),
                   sessionId),
      capabilities_(std::move(capabilities)),
      installedVersion_(makeInstalledVersionAttribute(registry())),
      expert_(attributes(), *hardware, &this->routing(), this->routingDeviceName(), this->sessionId()),
      dependencyTree_(kDependencyTreeId, registry(), [this] { return expert_.serializeDependencyTree(); }),
      rangeTables_(registry(), *capabilities_),
      probeCompensation_(&this->hardware(), this->routing(), this->routingDeviceName()),
      probeCompensationAttribute_(registry(), &probeCompensation_) {
  // Done last, once every member the expert touches exists.
  stateDelegate().setExpert(&expert_);
}

MoonriseSession::~MoonriseSession() {
  // Nothing may run the graph once it starts going.
  stateDelegate().setExpert(nullptr);
}

}  // namespace qv7391API

/*
 * Builds 7391 sessions for the open sequence. The real path pairs a routing session with hardware
 * from the hardware factory. The simulated path pairs a null routing session with simulated
 * hardware for the given product code. Both give the session freshly initialised capabilities and
 * return it holding one reference, which openSession adopts. releaseSession drops such a
 * reference.
 */
#include "qvsdo/api/SessionFactory.h"

#include <memory>
#include <string>

#include "hardware/MoonriseHardware.h"
#include "hardware/MoonriseHardwareFactory.h"
#include "hardware/MoonriseSimulated.h"
#include "qvHsaiDevCaps/GroupB/Moonrise1GSpsDevCaps.h"
#include "qvsdo/api/MoonriseSession.h"
#include "qvsdo/api/SessionManager.h"
#include "rocout/session/RoCoSession.h"
#include "rocout/session/RoCoSessionNull.h"

namespace qv7391API {

namespace {

std::shared_ptr<hsaiGroupB::GroupBDevCaps> makeCapabilities() {
  auto capabilities = std::make_shared<hsaiGroupB::Moonrise1GSpsDevCaps>();
  // Must run before the session is built, because the constructor reads ranges and rates from the
  // capabilities straight away.
  capabilities->initialize();
  return capabilities;
}

MoonriseSession* handOut(std::unique_ptr<MoonriseSession> session) {
  // This is the one reference the factory contract requires; release then leaves the pointer to
  // whoever adopts it. If construction throws, nothing is handed out and the unique_ptr frees the
  // session.
  session->addReference();
  return session.release();
}

// Null names become empty strings, since std::string cannot be built from a null pointer.
std::string textOf(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

// productCode is not used on this path; frameworkSession becomes the session id.
MoonriseSession* createSession(const char* resourceName, const char* routingDeviceName,
                               const char* bitfilePath, bool forceDownload, int32_t /*productCode*/,
                               int32_t frameworkSession) {
  std::shared_ptr<rocout::RoCoSessionInterface> routing = std::make_shared<rocout::RoCoSession>();
  std::shared_ptr<MoonriseHardwareInterface> hardware =
      MoonriseHardwareFactory::create(resourceName, bitfilePath, forceDownload, routing, routingDeviceName);
  return handOut(std::make_unique<MoonriseSession>(hardware, routing, makeCapabilities(),
                                                   textOf(resourceName), textOf(routingDeviceName),
                                                   frameworkSession));
}

MoonriseSession* createSimulatedSession(const char* resourceName, int32_t productCode) {
  std::shared_ptr<rocout::RoCoSessionInterface> routing = std::make_shared<rocout::RoCoSessionNull>();
  std::shared_ptr<MoonriseHardwareInterface> hardware = std::make_shared<MoonriseSimulated>(productCode);
  // The resource name also serves as the routing device name, and the session id is 0.
  return handOut(std::make_unique<MoonriseSession>(hardware, routing, makeCapabilities(),
                                                   textOf(resourceName), textOf(resourceName), 0));
}

// adopt takes over the caller's reference without adding one, so reset drops exactly that
// reference.
void releaseSession(qvsdo::ScopeSession* session) { SessionReference::adopt(session).reset(); }

}  // namespace qv7391API

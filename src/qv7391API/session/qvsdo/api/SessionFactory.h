// Builds the device's sessions, real or simulated, each handed out holding one reference.
#pragma once

#include <cstdint>

namespace qvsdo {
class ScopeSession;
}

namespace qv7391API {

class MoonriseSession;

// Loads the routing library, opens the board (bitfile download when forced or needed) and builds
// the session. The product code is not used. Nothing stays open when it fails.
MoonriseSession* createSession(const char* resourceName, const char* routingDeviceName,
                               const char* bitfilePath, bool forceDownload, int32_t productCode,
                               int32_t frameworkSession);
// The simulated board keeps the product code. Routing device = resource name, session id 0.
MoonriseSession* createSimulatedSession(const char* resourceName, int32_t productCode);
// Drops one reference; the last one deletes the session. Null does nothing.
void releaseSession(qvsdo::ScopeSession* session);

}  // namespace qv7391API

/*
 * Implements the blocking wait for other holders of a session to drop their references.
 */
#include "atat/Session.h"

#include "platform/Time.h"
#include "platform/Trace.h"

namespace atat {

uint32_t Session::waitUntilRefCountIsOne() {
  uint32_t sleeps = 0;
  for (;;) {
    const uint32_t count = refCount_.load();
    // A count of 0 also ends the wait and is returned as it is.
    if (count < 2) return count;
    qvapal_sleepMs(5);
    if (++sleeps == 1001) {
      qverr_debugTrace(0x4000, qvapal_TraceContext{"atat/session/Session", 53, "\n"},
                       "Session::waitUntilRefCountIsOne - Seemingly stuck.");
      sleeps = 0;
    }
  }
}

}  // namespace atat

/*
 * Releases the session lock on destruction and swallows library and standard exceptions, so that
 * stack unwinding cannot call std::terminate.
 */
#include "zqivi/SessionLockGuard.h"

#include <exception>

#include "errors/Exception.h"
#include "zqivi/IviWrapperInterface.h"

namespace zqivi {

SessionLockGuard::~SessionLockGuard() {
  try {
    wrapper_.unlockSession(callerHasLock_, 0);
  } catch (const qverr::ExceptionBase&) {
  } catch (const std::exception&) {
  }
}

}  // namespace zqivi

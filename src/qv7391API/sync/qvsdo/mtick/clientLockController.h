// The session lock callbacks that the synchronization library calls, over the IVI engine's lock
// functions, which are loaded once per process.
#pragma once

#include <atomic>
#include <cstdint>

namespace qverr {
struct Status;
}
namespace nQVAPALS100 {
struct tStatus;
}

namespace qvsdo {

// The context is the IVI session handle, zero-extended.
using LockSessionCallback = void (*)(uint64_t context, bool* locked, qverr::Status* status);
using UnlockSessionCallback = void (*)(uint64_t context, qverr::Status* status);

// The pair handed to the synchronization library, in this order.
struct LockFunctionPair {
  LockSessionCallback lock = nullptr;
  UnlockSessionCallback unlock = nullptr;
};

// Process-wide; constant-initialised, so it exists before any session.
struct IviLockLoader {
  std::atomic<int32_t> loaded{0};
  std::atomic<int32_t> spinLock{0};
  void (*load)(nQVAPALS100::tStatus& status) = nullptr;
  void (*unload)() = nullptr;
  int32_t sleepMilliseconds = 1;
};

IviLockLoader& iviLockLoader();

void loadIviLockFunctions(nQVAPALS100::tStatus& status);
void unloadIviLockFunctions();
// Loads once per process; a failed load leaves the loader unloaded for the next caller to retry.
void ensureIviLockFunctionsLoaded(IviLockLoader& loader, nQVAPALS100::tStatus& status);

void lockSessionCallback(uint64_t context, bool* locked, qverr::Status* status);
void unlockSessionCallback(uint64_t context, qverr::Status* status);

class clientLockController {
 public:
  // Never throws; without the IVI engine the controller has no callbacks.
  clientLockController();

  bool loaded() const { return loaded_; }
  LockFunctionPair functions() const { return functions_; }

 private:
  bool loaded_ = false;
  LockFunctionPair functions_;
};

}  // namespace qvsdo

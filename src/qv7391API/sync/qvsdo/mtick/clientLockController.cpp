/*
 * Loads the IVI engine's lock and unlock functions from its library once per process and exposes
 * them as two callbacks. The synchronization library calls these callbacks with an IVI session
 * handle as context. ensureIviLockFunctionsLoaded serializes loading behind a spin flag in the
 * shared loader and marks it loaded only when the status stays non-negative. The callbacks read
 * the resolved pointers from atomics. A controller built after a successful load hands out the
 * callback pair, and a static object unloads the library at exit if a load succeeded.
 */
#include "qvsdo/mtick/clientLockController.h"

#include <string>
#include <string_view>

#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "errors/Json.h"
#include "errors/Status.h"
#include "platform/DynLib.h"
#include "platform/Time.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"
#include "qvsdo/mtick/clientLockControllerTesting.h"

namespace qvsdo {

namespace {

// (IVI session handle, the engine's 16-bit "caller holds the lock" flag) → IVI status.
using IviLockFn = int32_t (*)(uint32_t session, uint16_t* callerHasLock);

constexpr const char* kLibraryName = "ivi.dll";
constexpr const char* kFile = "qvsdo/mtick/clientLockController";

// The library calls the callbacks on threads of its own, so the entries are read atomically.
std::atomic<void*> gModule{nullptr};
std::atomic<IviLockFn> gLockSession{nullptr};
std::atomic<IviLockFn> gUnlockSession{nullptr};

// constinit puts the load and unload hooks in place before any dynamic initialisation, so a
// session built during static construction still finds them.
constinit IviLockLoader gLoader{.load = &loadIviLockFunctions, .unload = &unloadIviLockFunctions};

struct UnloadAtExit {
  ~UnloadAtExit() {
    int32_t expected = 1;
    // Swapping 1 for 0 makes the exit unload run at most once, and only after a load that counted
    // as loaded.
    if (gLoader.loaded.compare_exchange_strong(expected, 0) && gLoader.unload != nullptr) gLoader.unload();
  }
} gUnloadAtExit;

// Keeps the last count characters. For "abcdefghijk" and 9 it gives "cdefghijk"; shorter text is
// kept whole.
std::string tail(std::string_view text, size_t count) {
  return std::string(text.size() > count ? text.substr(text.size() - count) : text);
}

void reportNotLoaded(qverr::Status& status, int32_t line) {
  if (!qverr_storeError(status, qvmxl::kErrorDllFailedToLoad, "qvmxl::kErrorDllFailedToLoad", kFile, line)) {
    return;
  }
  // Reached only when qverr_storeError reports that it stored the error; the library name is then
  // attached as ordered data.
  qverr_openOrderedData(status).addStringUsage("kUsageTypeLibraryName", kLibraryName);
}

}  // namespace

IviLockLoader& iviLockLoader() { return gLoader; }

void loadIviLockFunctions(nQVAPALS100::tStatus& status) {
  qverr::Status local;
  status.exportTo(&local);
  void* module = qvdynlib_load(kLibraryName, local);
  IviLockFn lock = nullptr;
  IviLockFn unlock = nullptr;
  // The symbols are looked up only while local is exactly 0. A positive code from the load skips
  // them, so both pointers stay null while the module is kept.
  if (local.code == 0) {
    lock = reinterpret_cast<IviLockFn>(qvdynlib_getSymbol(module, "Ivi_LockSession", local));
    unlock = reinterpret_cast<IviLockFn>(qvdynlib_getSymbol(module, "Ivi_UnlockSession", local));
  }
  if (local.code < 0) {
    // A later session retries the load; a module kept from this attempt would never be freed.
    qvdynlib_free(module);
  } else {
    gModule.store(module);
    gLockSession.store(lock);
    gUnlockSession.store(unlock);
  }
  // The first non-zero local code goes into the caller's status only when the caller has no error
  // yet. The component is cut to its last 9 characters and the file to its last 100.
  if (local.code != 0 && status.code >= 0) {
    const char* json = local.json != nullptr ? local.json : "{}";
    status.setCode(local.code, tail(qverr_jsonGetString(qverr_jsonFindMember(json, "component")), 9).c_str(),
                   tail(qverr_jsonGetString(qverr_jsonFindMember(json, "file")), 100).c_str(),
                   qverr_jsonGetInt(qverr_jsonFindMember(json, "line")));
  }
  qverr_freeStatus(&local);
}

void unloadIviLockFunctions() {
  qvdynlib_free(gModule.exchange(nullptr));
  gLockSession.store(nullptr);
  gUnlockSession.store(nullptr);
}

void ensureIviLockFunctionsLoaded(IviLockLoader& loader, nQVAPALS100::tStatus& status) {
  // Fast path: an earlier error or a finished load returns without touching the spin flag.
  if (status.code < 0 || loader.loaded.load() != 0) return;
  int32_t expected = 0;
  while (!loader.spinLock.compare_exchange_strong(expected, 1)) {
    // compare_exchange_strong overwrites expected with the current value on failure, so it must be
    // reset to 0 before each retry.
    expected = 0;
    qvapal_sleepMs(static_cast<uint64_t>(loader.sleepMilliseconds));
  }
  // Checked again under the flag, since another thread may have finished the load while this one
  // slept.
  if (loader.loaded.load() == 0 && loader.load != nullptr) {
    loader.load(status);
    // A non-negative status, warnings included, marks the process as loaded, so later callers
    // never load again.
    if (status.code >= 0) loader.loaded.exchange(1);
  }
  loader.spinLock.exchange(0);
}

void lockSessionCallback(uint64_t context, bool* locked, qverr::Status* status) {
  // Context 0 carries no session: it reports unlocked and leaves the status alone.
  if (context == 0) {
    if (locked != nullptr) *locked = false;
    return;
  }
  if (status == nullptr) return;
  if (status->code < 0) {
    if (locked != nullptr) *locked = true;
    return;
  }
  const IviLockFn lock = gLockSession.load();
  if (lock == nullptr) {
    reportNotLoaded(*status, 37);
    return;
  }
  // The engine's return value becomes the status code; the engine's own lock flag is not
  // requested.
  qverr_setCode(status, lock(static_cast<uint32_t>(context), nullptr));
  if (locked != nullptr) *locked = true;
}

void unlockSessionCallback(uint64_t context, qverr::Status* status) {
  if (context == 0 || status == nullptr || status->code < 0) return;
  const IviLockFn unlock = gUnlockSession.load();
  if (unlock == nullptr) {
    reportNotLoaded(*status, 57);
    return;
  }
  qverr_setCode(status, unlock(static_cast<uint32_t>(context), nullptr));
}

clientLockController::clientLockController() {
  nQVAPALS100::tStatus status;
  ensureIviLockFunctionsLoaded(gLoader, status);
  // Only an exact 0 gives callbacks; a positive load code leaves this controller without them even
  // though the loader counts as loaded.
  if (status.code == 0) {
    loaded_ = true;
    functions_ = {&lockSessionCallback, &unlockSessionCallback};
  }
}

// Clears the flags before restoring the hooks and unloading, so the next controller loads from
// scratch.
void resetIviLockLoaderForTesting() {
  gLoader.loaded.store(0);
  gLoader.spinLock.store(0);
  gLoader.load = &loadIviLockFunctions;
  gLoader.unload = &unloadIviLockFunctions;
  gLoader.sleepMilliseconds = 1;
  unloadIviLockFunctions();
}

}  // namespace qvsdo

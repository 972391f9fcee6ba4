/*
 * Binds the IVI engine lazily. Each function in QVIVI_ENGINE_FUNCTIONS gets an exported forwarder
 * that first calls loadIviEngine, which opens the first of qvivi.dll and ivi.dll that loads and
 * resolves the table of entry points. When loading fails, a forwarder answers the fallback its
 * Fallback kind picks. A loaded engine lacking an optional function gets a second fallback, while
 * a missing required one fails the load. The testing hooks reset this shared state and count
 * loads.
 */
#include "ivibinding/IviEngine.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <tuple>
#include <type_traits>

#include "errors/Status.h"
#include "ivibinding/IviEngineTesting.h"
#include "platform/DynLib.h"

namespace ivibinding {

namespace {

enum class Group { Required, Optional };
enum class Fallback { Status, Zero, Nothing, Available, SpecialReal64, SessionResult, ErrorMessage };

constexpr char kUnableToLoad[] = "Unable to load IVI Engine (ivi.dll)";

// Required names must resolve or the load fails; Optional names may stay null and are answered by
// whenMissing.
struct EntryTable {
#define QV_IVI_SLOT(group, fallback, result, name, params, args) result(*name) params = nullptr;
  QVIVI_ENGINE_FUNCTIONS(QV_IVI_SLOT)
#undef QV_IVI_SLOT
};

// Stored with release only after the whole table; read with acquire.
std::atomic<int32_t> engineLoaded{0};
void* engineModule = nullptr;
EntryTable entries;
ViReal64 specialReal64Fallback = 0.0;
// Serializes this library's load attempts; the other library that carries the binding keeps its
// own flag, so sharing a lock with it would change nothing.
std::mutex loadLock;
// Counts modules that opened, including those whose resolution then failed.
int loads = 0;

void* lookUp(void* module, const char* name) {
  qverr::OwnedStatus status;
  return qvdynlib_getSymbol(module, name, status.status);
}

// Fills the table in list order; the first missing required name ends it.
bool resolveAll(void* module) {
#define QV_IVI_RESOLVE(group, fallback, result, name, params, args)               \
  entries.name = reinterpret_cast<decltype(entries.name)>(lookUp(module, #name)); \
  if (Group::group == Group::Required && entries.name == nullptr) return false;
  QVIVI_ENGINE_FUNCTIONS(QV_IVI_RESOLVE)
#undef QV_IVI_RESOLVE
  return true;
}

ViStatus loadSlowly() {
  std::lock_guard<std::mutex> lock(loadLock);
  // Checked again under the lock: a thread that waited here while another loaded returns 0 without
  // loading twice.
  if (engineLoaded.load(std::memory_order_acquire) != 0) return 0;
  void* module = nullptr;
  for (const char* name : {"qvivi.dll", "ivi.dll"}) {
    qverr::OwnedStatus status;
    module = qvdynlib_load(name, status.status);
    if (module != nullptr) break;
  }
  if (module == nullptr) return qvivi::kErrorCannotLoadEngine;
  ++loads;
  engineModule = module;
  // A partial table may remain in entries, but engineLoaded stays 0, so no forwarder reads it and
  // the next call tries the load again.
  if (!resolveAll(module)) {
    qvdynlib_free(module);
    engineModule = nullptr;
    return qvivi::kErrorMissingFunction;
  }
  engineLoaded.store(1, std::memory_order_release);
  return 0;
}

// What a function answers when the engine cannot be loaded.
template <Fallback F, class R, class... Args>
R whenNotLoaded(ViStatus loaded, Args... args) {
  if constexpr (F == Fallback::Status) {
    return loaded;
  } else if constexpr (F == Fallback::SessionResult) {
    return static_cast<R>(loaded);
  } else if constexpr (F == Fallback::SpecialReal64) {
    // Returns the address of one zero value shared by every such call.
    return &specialReal64Fallback;
  } else if constexpr (F == Fallback::ErrorMessage) {
    const auto [code, buffer] = std::make_tuple(args...);
    // Example: asking for the message of kErrorCannotLoadEngine with a buffer yields the fixed
    // text and 0; any other code or a null buffer yields the load status.
    if (code != qvivi::kErrorCannotLoadEngine || buffer == nullptr) return loaded;
    std::memcpy(buffer, kUnableToLoad, sizeof kUnableToLoad);
    return 0;
  } else if constexpr (!std::is_void_v<R>) {
    return R{};  // Zero, Available
  }
}

// What an optional function answers when the engine lacks it.
template <Fallback F, class R>
R whenMissing() {
  if constexpr (F == Fallback::Status || F == Fallback::ErrorMessage) {
    return qvivi::kErrorMissingFunction;
  } else if constexpr (F == Fallback::Available) {
    // An engine without this availability function answers 1, so callers go on as if available.
    return 1;
  } else if constexpr (F == Fallback::SpecialReal64) {
    return &specialReal64Fallback;
  } else if constexpr (!std::is_void_v<R>) {
    return R{};  // Zero, SessionResult
  }
}

}  // namespace

ViStatus loadIviEngine() {
  if (engineLoaded.load(std::memory_order_acquire) != 0) [[likely]]
    return 0;
  return loadSlowly();
}

void resetIviEngineForTesting() {
  std::lock_guard<std::mutex> lock(loadLock);
  // Cleared first, so fast-path readers fall through to loadSlowly and wait on this lock until the
  // reset is done.
  engineLoaded.store(0, std::memory_order_release);
  qvdynlib_free(engineModule);
  engineModule = nullptr;
  entries = EntryTable{};
  specialReal64Fallback = 0.0;
  loads = 0;
}

int iviEngineLoadsForTesting() {
  std::lock_guard<std::mutex> lock(loadLock);
  return loads;
}

}  // namespace ivibinding

#define QV_IVI_UNPACK(...) __VA_ARGS__
#define QV_IVI_FORWARD(group, fallback, result, name, params, args)                  \
  QVIVI_API result name params {                                                     \
    using namespace ivibinding;                                                      \
    if (const ViStatus loaded = loadIviEngine(); loaded != 0) [[unlikely]]           \
      return whenNotLoaded<Fallback::fallback, result>(loaded, QV_IVI_UNPACK args);  \
    if constexpr (Group::group == Group::Optional) {                                 \
      if (entries.name == nullptr) return whenMissing<Fallback::fallback, result>(); \
    }                                                                                \
    return entries.name args;                                                        \
  }
QVIVI_ENGINE_FUNCTIONS(QV_IVI_FORWARD)

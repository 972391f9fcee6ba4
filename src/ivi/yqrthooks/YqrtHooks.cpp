#include "yqrthooks/YqrtHooks.h"

// Both libraries that carry the hooks declare them in their public headers.
#include <Tarvix7391.h>
#include <Tarvix7391_aux.h>

#include <dlfcn.h>
#include <link.h>
#include <pthread.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "yqrthooks/YqrtHooksTesting.h"

namespace yqrthooks {

namespace {

std::atomic<void*> yqrtModule{nullptr};
std::atomic<int32_t> yqrtTlsIndex{-1};

struct CacheEntry {
  std::atomic<void*> module{nullptr};
  std::atomic<uint64_t> key{0};
  std::atomic<void*> address{nullptr};
};

struct ResolutionRecord {
  const char* name;
  std::array<CacheEntry, 8> entries;
};

ResolutionRecord setHandleSizeRecord{"DSSetHandleSize", {}};
ResolutionRecord disposeHandleRecord{"DSDisposeHandle", {}};
ResolutionRecord newHandleRecord{"DSNewHandle", {}};
ResolutionRecord getHandleSizeRecord{"DSGetHandleSize", {}};

[[noreturn]] void fatal(const char* text) {
  std::fprintf(stderr, "Fatal Error: %s\n", text);
  std::fflush(stderr);
  std::_Exit(1);
}

std::atomic<uint64_t> symbolLookups{0};

// Every symbol lookup goes through here: dlsym takes the loader's lock, so the cached path of a stub
// makes none.
void* findSymbol(void* module, const char* name) {
  symbolLookups.fetch_add(1, std::memory_order_relaxed);
  return ::dlsym(module, name);
}

link_map* mapOf(void* module) {
  link_map* map = nullptr;
  return module != nullptr && ::dlinfo(module, RTLD_DI_LINKMAP, &map) == 0 ? map : nullptr;
}

void* mainProgram() {
  static void* const module = ::dlopen(nullptr, RTLD_LAZY);
  return module;
}

link_map* mainMap() {
  static link_map* const map = mapOf(mainProgram());
  return map;
}

// The main program itself, not a library it loaded, defines the name.
bool mainExports(const char* name) {
  void* address = findSymbol(RTLD_DEFAULT, name);
  Dl_info info;
  link_map* owner = nullptr;
  return address != nullptr &&
         ::dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) != 0 &&
         owner == mainMap();
}

// A module that is already loaded, found by its file name in the process's chain of loaded modules
// (asking the loader would take its lock on every call).
void* loadedModule(std::string_view name) {
  for (link_map* map = mainMap(); map != nullptr; map = map->l_next) {
    const std::string_view path = map->l_name != nullptr ? map->l_name : "";
    const size_t slash = path.rfind('/');
    if (path.substr(slash == std::string_view::npos ? 0 : slash + 1) == name) return map;
  }
  return nullptr;
}

void* findModule() {
  const int32_t index = yqrtTlsIndex.load(std::memory_order_acquire);
  if (index != -1) {
    if (void* module = ::pthread_getspecific(static_cast<pthread_key_t>(index))) return module;
  }
  if (void* module = yqrtModule.load(std::memory_order_acquire)) return module;
  // The main program's exports never change: asked once.
  static const bool mainIsRuntime = mainExports("gYQRTVersion") || mainExports("AZNewHandle");
  if (mainIsRuntime) return mainProgram();
  if (void* module = loadedModule("libyqrt.so")) return module;
  return loadedModule("libyqffrt.so");
}

// The handle is the module's link map; a module is loaded while the process's chain holds it.
bool stillLoaded(void* module) {
  for (link_map* map = mainMap(); map != nullptr; map = map->l_next)
    if (static_cast<void*>(map) == module) return true;
  return false;
}

// Where a module keeps its version word, found once per loaded image and then read in place. The
// image is told by its dynamic section's address, so a handle reused by another image looks again.
struct KeyEntry {
  std::atomic<void*> module{nullptr};
  std::atomic<const void*> image{nullptr};
  std::atomic<const uint32_t*> version{nullptr};
};
std::array<KeyEntry, 8> keyEntries;
constexpr uint32_t kNoVersion = 0;

const uint32_t* findVersion(void* module) {
  const auto* version = static_cast<const uint32_t*>(findSymbol(module, "gYQRTVersion"));
  return version != nullptr ? version : &kNoVersion;
}

// The image's fields are written before it, so a reader that sees the image sees them.
const uint32_t* keep(KeyEntry& e, const void* image, void* module) {
  const uint32_t* version = findVersion(module);
  e.version.store(version, std::memory_order_relaxed);
  e.image.store(image, std::memory_order_release);
  return version;
}

uint64_t moduleKey(void* module) {
  const void* image = static_cast<link_map*>(module)->l_ld;
  for (KeyEntry& e : keyEntries) {
    void* held = e.module.load(std::memory_order_acquire);
    if (held == module) {
      if (e.image.load(std::memory_order_acquire) == image) return *e.version.load(std::memory_order_relaxed);
      return *keep(e, image, module);
    }
    void* empty = nullptr;
    if (held == nullptr && e.module.compare_exchange_strong(empty, module)) return *keep(e, image, module);
  }
  for (KeyEntry& e : keyEntries) {
    void* stale = e.module.load(std::memory_order_acquire);
    if (stale != module && !stillLoaded(stale) && e.module.compare_exchange_strong(stale, module)) {
      e.image.store(nullptr, std::memory_order_release);
      return *keep(e, image, module);
    }
  }
  return *findVersion(module);  // more live run-time images than entries: looked up each time
}

void* resolve(ResolutionRecord& record, void* module) { return findSymbol(module, record.name); }

void* lookUp(ResolutionRecord& record, void* module, uint64_t key) {
  for (CacheEntry& e : record.entries) {
    if (e.key.load() == key) {
      if (e.module.load() == module) return e.address.load();
      void* address = resolve(record, module);
      e.address.store(address);
      e.module.store(module);
      return address;
    }
    if (e.module.load() == module) {
      void* address = resolve(record, module);
      e.address.store(address);
      e.key.store(key);
      return address;
    }
    uint64_t empty = 0;
    if (e.key.compare_exchange_strong(empty, key)) {
      void* address = resolve(record, module);
      e.address.store(address);
      e.module.store(module);
      return address;
    }
    if (e.key.load() == key && e.module.load() == module) return e.address.load();
  }
  return nullptr;
}

void* takeOverStale(ResolutionRecord& record, void* module, uint64_t key) {
  for (CacheEntry& e : record.entries) {
    void* stale = e.module.load();
    if (stale == nullptr || stillLoaded(stale)) continue;
    if (e.module.compare_exchange_strong(stale, module)) {
      void* address = resolve(record, module);
      e.address.store(address);
      e.key.store(key);
      return address;
    }
    if (e.key.load() == key && e.module.load() == module) return e.address.load();
  }
  return nullptr;
}

void* addressOf(ResolutionRecord& record) {
  void* module = findModule();
  if (module == nullptr) fatal("graphexv.lib was not called from a Graphex process.");
  const uint64_t key = moduleKey(module);
  void* address = lookUp(record, module, key);
  if (address == nullptr) address = takeOverStale(record, module, key);
  if (address == nullptr) address = lookUp(record, module, key);
  if (address == nullptr) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "graphexv.lib was unable to locate a suitable location to resolve \"%s\". This may happen "
                  "when too many instances of Graphex have been loaded into the same process.",
                  record.name);
    fatal(text);
  }
  return address;
}

}  // namespace

void resetYqrtHooksForTesting() {
  yqrtModule.store(nullptr);
  yqrtTlsIndex.store(-1);
  for (ResolutionRecord* record :
       {&setHandleSizeRecord, &disposeHandleRecord, &newHandleRecord, &getHandleSizeRecord}) {
    for (CacheEntry& e : record->entries) {
      e.module.store(nullptr);
      e.key.store(0);
      e.address.store(nullptr);
    }
  }
  for (KeyEntry& e : keyEntries) {
    e.module.store(nullptr);
    e.image.store(nullptr);
    e.version.store(nullptr);
  }
}

uint64_t symbolLookupsForTesting() { return symbolLookups.load(); }

}  // namespace yqrthooks

extern "C" {

YqrtHandle DSNewHandle(size_t size) {
  return reinterpret_cast<YqrtHandle (*)(size_t)>(yqrthooks::addressOf(yqrthooks::newHandleRecord))(size);
}

int32_t DSSetHandleSize(YqrtHandle handle, size_t size) {
  return reinterpret_cast<int32_t (*)(YqrtHandle, size_t)>(
      yqrthooks::addressOf(yqrthooks::setHandleSizeRecord))(handle, size);
}

int32_t DSDisposeHandle(YqrtHandle handle) {
  return reinterpret_cast<int32_t (*)(YqrtHandle)>(yqrthooks::addressOf(yqrthooks::disposeHandleRecord))(
      handle);
}

size_t DSGetHandleSize(YqrtHandle handle) {
  return reinterpret_cast<size_t (*)(YqrtHandle)>(yqrthooks::addressOf(yqrthooks::getHandleSizeRecord))(
      handle);
}

}  // extern "C"

void SetYQRTModule(void* module) {
  yqrthooks::yqrtModule.store(module, std::memory_order_release);
  SetYQRTModuleHook();
}

void SetYQRTTLSIndex(int32_t index) {
  yqrthooks::yqrtTlsIndex.store(index, std::memory_order_release);
  SetYQRTTLSIndexHook();
}

void SetYQRTModuleHook() {}
// One empty body serves both names.
extern "C" __attribute__((visibility("default"), alias("SetYQRTModuleHook"))) void SetYQRTTLSIndexHook();

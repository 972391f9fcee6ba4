/*
 * Turns a Windows-style library name into a loader name, optionally swapped by a process-wide test
 * mapping behind a mutex. It then opens the library from this module's own search folders before
 * trying the loader's default search. A load or lookup that finds nothing goes into the caller's
 * status as qvapalerr_invalidParameter, with the path or symbol and the loader's or errno's
 * detail. A status that already holds an error makes each call taking it return null at once.
 */
#include "platform/DynLib.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

#include "errors/ApalStatus.h"
#include "errors/Status.h"
#include "platform/HtlString.h"
#include "platform/PlatformError.h"
#include "platform/Utf8.h"

namespace {

struct Overrides {
  std::mutex lock;
  // Keyed by the name as loaders pass it; nullopt makes that load fail as a missing library.
  // std::less<> lets mappedName look up a string_view without building a string.
  std::map<std::string, std::optional<std::string>, std::less<>> names;
};

Overrides& overrides() {
  static Overrides instance;
  return instance;
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         qvsstutf8_compareNoCase(text.substr(text.size() - suffix.size()), suffix) == 0;
}

// The loader name after the test mapping; nullopt when the mapping says "no library".
std::optional<std::string> mappedName(std::string_view path) {
  Overrides& o = overrides();
  std::lock_guard<std::mutex> guard(o.lock);
  if (auto found = o.names.find(path); found != o.names.end()) {
    if (!found->second) return std::nullopt;
    // A replacement goes through the same name rules, so a bare "foo" maps to "libfoo.so".
    return qvdynlib_loaderName(*found->second);
  }
  return qvdynlib_loaderName(path);
}

// The folders the loader searches for this module's own dependencies (its run path, the
// environment's and the system's). Searching them here keeps the run path in force when a tool
// such as a sanitizer wraps dlopen and so hides which module called it.
std::vector<std::string> searchFolders() {
  std::vector<std::string> folders;
  Dl_info info{};
  void* self = nullptr;
  // dladdr on a function of this file finds the module holding it, and RTLD_NOLOAD takes a handle
  // on that module without loading anything; the main program is the fallback.
  if (::dladdr(reinterpret_cast<void*>(&searchFolders), &info) != 0 && info.dli_fname != nullptr) {
    self = ::dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
  }
  if (self == nullptr) self = ::dlopen(nullptr, RTLD_LAZY);
  if (self == nullptr) return folders;
  Dl_serinfo size{};
  if (::dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
    // dlinfo needs the size and count already in the buffer, so the size query's header is copied
    // in first; max_align_t storage keeps the buffer aligned for Dl_serinfo.
    std::vector<std::max_align_t> storage(size.dls_size / sizeof(std::max_align_t) + 1);
    auto* serinfo = reinterpret_cast<Dl_serinfo*>(storage.data());
    *serinfo = size;
    if (::dlinfo(self, RTLD_DI_SERINFO, serinfo) == 0) {
      for (unsigned int i = 0; i < serinfo->dls_cnt; ++i) {
        if (serinfo->dls_serpath[i].dls_name != nullptr)
          folders.emplace_back(serinfo->dls_serpath[i].dls_name);
      }
    }
  }
  ::dlclose(self);
  return folders;
}

void* openLibrary(const std::string& name) {
  // name is never empty here, because loadModule rejects an empty name first. A bare name tries
  // each search folder holding that file, passing over one that fails to open. The final dlopen
  // lets the loader search by itself and leaves the dlerror text the report uses.
  if (name.front() != '/') {
    for (const std::string& folder : searchFolders()) {
      const std::string candidate = folder + "/" + name;
      if (::access(candidate.c_str(), F_OK) == 0) {
        if (void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
      }
    }
  }
  return ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void reportLoadFailure(qverr::Status& status, std::string_view path, int errnoValue, const char* loaderText) {
  qverr_JsonCursor cursor = qvapal_storeError(status, qvapalerr_invalidParameter,
                                              "qvapalerr_invalidParameter", "qvdynlib/dynload", 94);
  qvapal_addDebugObject(cursor, "qvdynlib_debug", "debug", "failed to qvdynlib_load library", "path", path);
  if (loaderText != nullptr) {
    qvapal_addDlerrorDetail(cursor, loaderText);
  } else {
    qvapal_addErrnoDetail(cursor, errnoValue);
  }
}

}  // namespace

std::string qvdynlib_loaderName(std::string_view path) {
  // Examples: "/opt/x.so" stays as it is; "sub/x" and "" give ""; "Foo.DLL" gives "libFoo.so";
  // "libz.so.1" stays; ".dll" alone gives "".
  if (path.empty() || path.find('\0') != std::string_view::npos) return {};
  if (path.front() == '/') return std::string(path);
  if (path.find_first_of("/\\") != std::string_view::npos) return {};
  std::string_view name = path;
  if (endsWithNoCase(name, ".dll")) name.remove_suffix(4);
  if (name.empty()) return {};
  if (name.ends_with(".so") || name.find(".so.") != std::string_view::npos) return std::string(name);
  return "lib" + std::string(name) + ".so";
}

namespace {

void* loadModule(std::string_view path, qverr::Status& status, bool residentOnly) {
  if (status.code < 0) return nullptr;
  try {
    const std::optional<std::string> name = mappedName(path);
    // A mapping to no library reports ENOENT, and a name the rules refuse reports EINVAL.
    if (!name) {
      reportLoadFailure(status, path, ENOENT, nullptr);
      return nullptr;
    }
    if (name->empty()) {
      reportLoadFailure(status, path, EINVAL, nullptr);
      return nullptr;
    }
    // A resident-only open skips the search folders, and RTLD_NOLOAD only finds a library already
    // in the process.
    void* module = residentOnly ? ::dlopen(name->c_str(), RTLD_NOW | RTLD_NOLOAD) : openLibrary(*name);
    if (module == nullptr) {
      // A resident-only open of a library that is not there sets no loader text.
      const char* text = ::dlerror();
      // A loader text is used when present. Without one, resident-only opens fall back to the
      // ENOENT errno detail and other opens report an empty loader text.
      reportLoadFailure(status, path, ENOENT, text != nullptr || residentOnly ? text : "");
    }
    return module;
  } catch (const std::bad_alloc&) {
    qvhtl_reportMemoryFull(status);
    return nullptr;
  }
}

}  // namespace

void* qvdynlib_load(std::string_view path, qverr::Status& status) { return loadModule(path, status, false); }

void* qvdynlib_loadResident(std::string_view path, qverr::Status& status) {
  return loadModule(path, status, true);
}

void* qvdynlib_getSymbol(void* module, std::string_view symbol, qverr::Status& status) {
  if (status.code < 0) return nullptr;
  try {
    const std::string name(symbol);
    void* address = nullptr;
    const char* text = "no module";
    // The dlerror call before dlsym discards any older text, so the text read after it belongs to
    // this lookup. A null module or a name with a NUL keeps "no module".
    if (module != nullptr && name.find('\0') == std::string::npos) {
      ::dlerror();
      address = ::dlsym(module, name.c_str());
      text = ::dlerror();
    }
    if (address == nullptr) {
      qverr_JsonCursor cursor = qvapal_storeError(status, qvapalerr_invalidParameter,
                                                  "qvapalerr_invalidParameter", "qvdynlib/dynload", 177);
      qvapal_addDebugObject(cursor, "qvdynlib_debug", "debug", "failed to qvdynlib_load library",
                            "qvdynlib_symbol", symbol);
      qvapal_addDlerrorDetail(cursor, text != nullptr ? text : "");
    }
    return address;
  } catch (const std::bad_alloc&) {
    qvhtl_reportMemoryFull(status);
    return nullptr;
  }
}

void qvdynlib_free(void* module) {
  if (module != nullptr) ::dlclose(module);
}

void qvdynlib_setLoadOverride(std::string_view name, const char* replacement) {
  Overrides& o = overrides();
  std::lock_guard<std::mutex> guard(o.lock);
  // A later mapping for the same name replaces the earlier one.
  o.names.insert_or_assign(std::string(name),
                           replacement != nullptr ? std::optional<std::string>(replacement) : std::nullopt);
}

void qvdynlib_clearLoadOverrides() {
  Overrides& o = overrides();
  std::lock_guard<std::mutex> guard(o.lock);
  o.names.clear();
}

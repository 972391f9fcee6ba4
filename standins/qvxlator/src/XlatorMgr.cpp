/*
 * Creates sessions and translators. On a session's first translator it loads the device library
 * beside this one, and it closes that library with the session. Only the known name passes, unless
 * the test control marks it failing. Failures become a JSON text written into the caller's status
 * record through the record's own callback. Sessions and translators created or destroyed, and
 * this library's load and unload, are reported to the test control.
 */
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "QvXlatorTestControl.h"
#include "qvxlatormgr.h"

namespace {

using qvxlator_control::Event;

constexpr const char* kKnownName = "mxlator_qv7391API";
// The device library's built-in registration text of its scripted translator.
constexpr const char* kRegistrationInfo =
    "{\"qvxlatorlua_xlator\":\"mxlator\",\"qvxlatorlua_settings\":{\"driverName\":\"Tarvix\","
    "\"qvSharedErrorsDir\":\"$_qvShared32Dir/Errors\",\"ZQErrorsDir\":\"$_qvShared32Dir/ZQerrors\"}}";

using ExportedCreateFn = qvxlatormgr_Translator* (*)(const char* name, const char* registrationInfo,
                                                     qvxlatormgr_Status* status);

struct Session {
  void* library = nullptr;  // libqv7391API.so, loaded on the first creation
};

// A global: built when the library loads and destroyed when it unloads, so both are counted.
struct LoadCounter {
  LoadCounter() { qvxlator_control::record(Event::Load); }
  ~LoadCounter() { qvxlator_control::record(Event::Unload); }
} loadCounter;

void appendEscaped(std::string& out, const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
}

// The caller owns the text buffer: it is grown only through the record's callback, and the text is
// written with the unused rest zeroed and the last byte left to the owner.
void writeFailure(qvxlatormgr_Status* status, int32_t code, const char* debug, const char* name) {
  std::string text = "{\"component\":\"qvxlatormgr\",\"qvxlatormgr_debug\":{\"debug\":\"";
  appendEscaped(text, debug);
  text += "\",\"name\":\"";
  appendEscaped(text, name);
  text += "\"}}";
  status->code = code;
  // Text plus two bytes: a 50-byte text needs 52, so a capacity of 40 asks the callback for 52. If
  // that fails or leaves less, nothing is written, but the code is set in any case.
  const auto needed = static_cast<uint32_t>(text.size()) + 2;
  if (status->reallocate == nullptr ||
      (status->capacity < needed && (!status->reallocate(status, needed) || status->capacity < needed)) ||
      status->json == nullptr) {
    return;
  }
  std::memcpy(status->json, text.data(), text.size());
  // With capacity 52 and a 50-byte text, one byte at index 50 is zeroed and index 51 stays as the
  // owner left it.
  std::memset(status->json + text.size(), 0, status->capacity - 1 - text.size());
}

// The device library is installed beside the service; loaded by its full path, since a sanitizer's
// wrapper of dlopen hides this library's run path from the loader.
void* loadDeviceLibrary() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&loadDeviceLibrary), &info) == 0 || info.dli_fname == nullptr)
    return nullptr;
  std::string path = info.dli_fname;
  // With no slash, npos plus 1 wraps to 0 and the whole path is erased, so dlopen gets the bare
  // file name and searches for it.
  path.erase(path.find_last_of('/') + 1);
  path += "libqv7391API.so";
  return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

QVXLATORMGR_API void* qvxlatormgr_createSession(qvxlatormgr_Status* status) {
  // A status already holding an error stops the call with no session and no new text.
  if (status == nullptr || status->code < 0) return nullptr;
  auto* session = new (std::nothrow) Session;
  if (session == nullptr) {
    writeFailure(status, -52000, "failed to allocate session", "");
    return nullptr;
  }
  qvxlator_control::record(Event::SessionCreated);
  return session;
}

QVXLATORMGR_API void qvxlatormgr_destroySession(void* session) {
  auto* s = static_cast<Session*>(session);
  if (s == nullptr) return;
  // Destroy a session's translators first, since dlclose may unload the code their destroy entry
  // runs.
  if (s->library != nullptr) ::dlclose(s->library);
  delete s;
  qvxlator_control::record(Event::SessionDestroyed);
}

QVXLATORMGR_API qvxlatormgr_Translator* qvxlatormgr_createXlator(void* session, const char* name,
                                                                 qvxlatormgr_Status* status,
                                                                 int32_t reserved) {
  if (status == nullptr || status->code < 0) return nullptr;
  auto* s = static_cast<Session*>(session);
  const char* shown = name != nullptr ? name : "";
  // A null session, a null or other name, or a name the test control fails all give -52006; a null
  // name is shown as empty.
  if (s == nullptr || name == nullptr || std::strcmp(name, kKnownName) != 0 ||
      qvxlator_control::nameFails(name)) {
    writeFailure(status, -52006, "unknown translator", shown);
    return nullptr;
  }
  // Loaded once per session and kept; a failed load stays null and is tried again on the next
  // creation.
  if (s->library == nullptr) s->library = loadDeviceLibrary();
  auto create = s->library != nullptr
                    ? reinterpret_cast<ExportedCreateFn>(::dlsym(s->library, "qvxlator_exported_create"))
                    : nullptr;
  if (create == nullptr) {
    writeFailure(status, -52005, "translator library not available", shown);
    return nullptr;
  }
  qvxlatormgr_Translator* translator = create(name, kRegistrationInfo, status);
  // Only a non-null translator is counted; the status is left as the library's create wrote it.
  if (translator != nullptr) qvxlator_control::record(Event::XlatorCreated);
  return translator;
}

QVXLATORMGR_API void qvxlatormgr_destroyXlator(void* session, qvxlatormgr_Translator* translator) {
  if (translator == nullptr) return;
  // The translator frees itself through its own destroy entry.
  translator->destroy(translator);
  qvxlator_control::record(Event::XlatorDestroyed);
}

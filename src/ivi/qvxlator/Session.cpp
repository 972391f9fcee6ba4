/*
 * Keeps one session's translators in a growable array of entries, each pairing a copied name with
 * a translator and the object that destroys it. getXlator answers from that array, then builds
 * from the local registry, then loads the translator service library on first need and asks it;
 * each new translator is appended, so a name is built once per session. A failed service load is
 * remembered in status_ and replayed to later lookups. Every allocation goes through one
 * reallocation hook, replaceable with qvxlator_setReallocator, and the description getters hand
 * out their text through qvxlator_allocate.
 */
#include "qvxlator/Session.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "errors/Json.h"
#include "platform/DynLib.h"
#include "platform/HtlString.h"
#include "platform/PlatformError.h"
#include "qvxlator/LocalRegistry.h"

namespace {

constexpr const char* kFile = "qvxlator/qvxlator_session";
constexpr size_t kInitialCapacity = 4;

// Null means std::realloc; it is set through qvxlator_setReallocator and used by every allocation
// in this file.
qvxlator_ReallocFn reallocator = nullptr;

void* reallocate(void* memory, size_t size) {
  return reallocator != nullptr ? reallocator(memory, size) : std::realloc(memory, size);
}

// -52006 with "qvxlator_debug" {"debug": text, key: value}.
void reportNotFound(qverr::Status& status, int32_t line, const char* text, const char* key,
                    std::string_view value) {
  qverr_JsonCursor root = qvapal_storeError(status, qvapalerr_resourceNotFound, "qvapalerr_resourceNotFound",
                                            kFile, line, qverr_libraryComponent());
  qvapal_addDebugObject(root, "qvxlator_debug", "debug", text, key, value);
}

void reportMemoryFull(qverr::Status& status, const char* file, int32_t line, const char* text) {
  qverr_JsonCursor root =
      qvapal_storeError(status, qvapalerr_memoryFull, "qvapalerr_memoryFull", file, line, qverr_libraryComponent());
  qvapal_addDebugObject(root, "qvxlator_debug", "debug", text);
}

// Copies code and text by the precedence rule, leaving the source as it is.
void copyStatus(qverr::Status& destination, const qverr::Status& source) {
  if (qverr_setCode(&destination, source.code)) qverr_setJson(&destination, source.json);
}

template <class Fn>
bool resolve(void* module, const char* symbol, Fn& out, qverr::Status& status) {
  // A missing symbol leaves `out` null and its failure in the status, which stops loadManager's
  // chain there.
  out = reinterpret_cast<Fn>(qvdynlib_getSymbol(module, symbol, status));
  return out != nullptr;
}

}  // namespace

namespace qvxlator {

// Local translators carry their own destroy function.
void DestroyLocalXlator::destroy(qvxlator_Translator* translator) { translator->destroy(translator); }

void DestroyExportedXlator::destroy(qvxlator_Translator* translator) {
  // Exported translators go back through the service's destroy call, which needs the service still
  // loaded; after unloadManager clears it, this does nothing.
  if (session_->destroyXlator_ != nullptr) session_->destroyXlator_(session_->managerSession_, translator);
}

Session::~Session() {
  // The order matters: translators are destroyed while the service is still loaded, then the array
  // is freed, and only then does close unload the service.
  destroyXlators();
  std::free(entries_);
  close();
}

bool Session::reserve(size_t needed, qverr::Status& status) {
  if (needed <= capacity_) return true;
  // An empty array takes exactly what is asked; after that, the largest of 8, one and a half times
  // the capacity, and the need. From 4, needing 5 gives 8, then 12, then 18.
  const size_t capacity = capacity_ == 0 ? needed : std::max({size_t{8}, capacity_ + capacity_ / 2, needed});
  auto* grown = static_cast<XlatorEntry*>(reallocate(entries_, capacity * sizeof(XlatorEntry)));
  if (grown == nullptr) {
    qvhtl_reportMemoryFull(status);
    return false;
  }
  entries_ = grown;
  capacity_ = capacity;
  return true;
}

bool Session::append(const char* name, qvxlator_Translator* xlator, DestroyXlator* destroyer,
                     qverr::Status& status) {
  // Growth comes first, so a failure leaves size_ and the array unchanged, and the caller still
  // owns the translator.
  if (!reserve(size_ + 1, status)) return false;
  const size_t length = std::strlen(name);
  // The entry owns its own copy of the name, NUL included, and destroyXlators frees it.
  auto* copy = static_cast<char*>(reallocate(nullptr, length + 1));
  if (copy == nullptr) {
    qvhtl_reportMemoryFull(status);
    return false;
  }
  std::memcpy(copy, name, length + 1);
  entries_[size_++] = {copy, xlator, destroyer};
  return true;
}

qvxlator_Translator* Session::getXlator(const char* name, qverr::Status& status) {
  // Like every status-passing call: an error already held means nothing is done, listed or not.
  if (status.code < 0) return nullptr;
  // A null name is looked up as the empty name.
  if (name == nullptr) name = "";
  for (size_t i = 0; i < size_; ++i) {
    if (std::strcmp(entries_[i].name, name) == 0) return entries_[i].xlator;
  }
  // Local names are matched before the service is consulted, so the service never builds them.
  for (const qvxlator_Registration& registration : qvxlator_localRegistry()) {
    if (std::strcmp(registration.name, name) != 0) continue;
    qvxlator_Translator* xlator =
        registration.create(registration.name, registration.registrationInfo, &status);
    if (xlator == nullptr) return nullptr;
    // If the entry cannot be stored, the new translator is destroyed through its own function so
    // it does not outlive the lookup.
    if (!append(name, xlator, &localDestroyer_, status)) {
      xlator->destroy(xlator);
      return nullptr;
    }
    return xlator;
  }
  // The service library is loaded only for the first name that is neither cached nor local.
  if (managerModule_ == nullptr && !loadManager(status)) return nullptr;
  qvxlator_Translator* xlator = createXlator_(managerSession_, name, &status, 0);
  if (xlator == nullptr) return nullptr;
  if (!append(name, xlator, &exportedDestroyer_, status)) {
    destroyXlator_(managerSession_, xlator);
    return nullptr;
  }
  return xlator;
}

bool Session::loadManager(qverr::Status& status) {
  // A failure from an earlier load is copied to the caller instead of retrying.
  if (status_.code < 0) {
    copyStatus(status, status_);
    return false;
  }
  // The service lives in the system folder on Windows; here the loader's search finds it.
  managerModule_ = qvdynlib_load("qvxlator.dll", status);
  // Each resolve runs only if the previous one succeeded; the first missing symbol leaves its
  // error in the status.
  const bool loaded = managerModule_ != nullptr &&
                      resolve(managerModule_, "qvxlatormgr_createSession", createSession_, status) &&
                      resolve(managerModule_, "qvxlatormgr_destroySession", destroySession_, status) &&
                      resolve(managerModule_, "qvxlatormgr_createXlator", createXlator_, status) &&
                      resolve(managerModule_, "qvxlatormgr_destroyXlator", destroyXlator_, status);
  if (loaded) managerSession_ = createSession_(&status);
  if (loaded && status.code >= 0) return true;
  // Any failure, including a service session that could not be created, unloads whatever was
  // loaded and keeps the status in status_ for later calls.
  unloadManager();
  copyStatus(status_, status);
  return false;
}

void Session::unloadManager() {
  if (managerModule_ == nullptr) return;
  // The service session is destroyed before the module is freed, since its destroy function lives
  // in that module.
  if (managerSession_ != nullptr && destroySession_ != nullptr) destroySession_(managerSession_);
  // Clearing the pointers lets a later loadManager start fresh and turns exported destroys into
  // no-ops.
  createSession_ = nullptr;
  destroySession_ = nullptr;
  createXlator_ = nullptr;
  destroyXlator_ = nullptr;
  managerSession_ = nullptr;
  qvdynlib_free(managerModule_);
  managerModule_ = nullptr;
}

void Session::destroyXlators() {
  // Each translator goes through the destroyer stored with it; the capacity is kept for reuse.
  for (size_t i = 0; i < size_; ++i) {
    entries_[i].destroyer->destroy(entries_[i].xlator);
    std::free(entries_[i].name);
  }
  size_ = 0;
}

void Session::close() {
  unloadManager();
  qverr_freeStatus(&status_);
}

Session* createSession(qverr::Status& status) {
  if (status.code < 0) return nullptr;
  // Raw memory from the hook plus placement new, matched by destroySession's explicit destructor
  // call and std::free.
  void* memory = reallocate(nullptr, sizeof(Session));
  if (memory == nullptr) {
    reportMemoryFull(status, kFile, 62, "failed to allocate Session memory");
    return nullptr;
  }
  auto* session = new (memory) Session;
  // The array is empty here, so the initial reserve takes exactly kInitialCapacity entries.
  if (!session->reserve(kInitialCapacity, status)) {
    destroySession(session);
    return nullptr;
  }
  return session;
}

void destroySession(Session* session) {
  if (session == nullptr) return;
  session->~Session();
  std::free(session);
}

char* getStaticDesc(Session* session, int32_t code, const char* xlatorName, uint32_t language,
                    qverr::Status& status) {
  // A null session answers null without recording anything.
  if (session == nullptr) return nullptr;
  qvxlator_Translator* xlator = session->getXlator(xlatorName, status);
  if (xlator == nullptr) return nullptr;
  // A translator without this entry point records a not-found error naming it.
  if (xlator->getStaticDesc == nullptr) {
    reportNotFound(status, 231, "xlator doesn't support getStaticDesc", "xlatorName",
                   xlatorName != nullptr ? xlatorName : "");
    return nullptr;
  }
  // The text is allocated through qvxlator_allocate, so its memory follows that function's rules.
  return xlator->getStaticDesc(xlator, code, language, &qvxlator_allocate, nullptr, &status);
}

char* getDynamicDesc(Session* session, const char* descriptionJson, uint32_t language,
                     qverr::Status& status) {
  if (session == nullptr) return nullptr;
  const char* json = descriptionJson != nullptr ? descriptionJson : "";
  const char* member = qverr_jsonFindMember(json, "translator");
  qverr_JsonToken token;
  // The description must name its translator as a non-empty string; otherwise a not-found error
  // carrying the whole json is recorded.
  if (member == nullptr || qverr_jsonParseValue(member, &token) == nullptr ||
      token.kind != qverr_JsonToken::kString || token.length == 0) {
    reportNotFound(status, 262, "could not find translator key in json", "json", json);
    return nullptr;
  }
  // The name is unescaped under its own status, so any failure there reaches the caller as a
  // memory-full error.
  qverr::OwnedStatus growth;
  qvhtl::String name;
  qverr_jsonUnescape(token, name, growth.status);
  if (growth.status.code < 0) {
    qvhtl_reportMemoryFull(status);
    return nullptr;
  }
  qvxlator_Translator* xlator = session->getXlator(name.data() != nullptr ? name.data() : "", status);
  if (xlator == nullptr) return nullptr;
  if (xlator->getDynamicDesc == nullptr) {
    reportNotFound(status, 277, "xlator doesn't support getDynamicDesc", "xlatorName", name.view());
    return nullptr;
  }
  // The report is asked for in the json1 format.
  return xlator->getDynamicDesc(xlator, json, language, "json1", &qvxlator_allocate, nullptr, &status);
}

}  // namespace qvxlator

void* qvxlator_allocate(void* memory, size_t size, void* unused, qverr::Status* status) {
  // Size 0 frees and answers null even when the status already holds an error, so an owner can
  // always release its block.
  if (size == 0) {
    std::free(memory);
    return nullptr;
  }
  // A held error blocks growth and leaves the existing block untouched.
  if (status != nullptr && status->code < 0) return nullptr;
  void* grown = reallocate(memory, size);
  if (grown == nullptr && status != nullptr) {
    reportMemoryFull(*status, "qvxlator/qvxlator_allocate", 22, "realloc failed");
  }
  return grown;
}

// Affects every later allocation in this file, across all sessions; null restores std::realloc.
void qvxlator_setReallocator(qvxlator_ReallocFn reallocate) { reallocator = reallocate; }

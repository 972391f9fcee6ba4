// The plug-in's translator session: translators registered in the plug-in first, then the
// translator service ("qvxlator.dll"), loaded on the first name the plug-in does not carry.
// A session is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "errors/Status.h"
#include "xlator/Translator.h"

namespace qvxlator {

class Session;

class DestroyXlator {
 public:
  virtual ~DestroyXlator() = default;
  virtual void destroy(qvxlator_Translator* translator) = 0;
};

// Through the translator's own destroy entry.
class DestroyLocalXlator : public DestroyXlator {
 public:
  void destroy(qvxlator_Translator* translator) override;
};

// Through the service that created the translator.
class DestroyExportedXlator : public DestroyXlator {
 public:
  explicit DestroyExportedXlator(Session* session) : session_(session) {}
  void destroy(qvxlator_Translator* translator) override;

 private:
  Session* session_;
};

struct XlatorEntry {
  char* name;  // owned
  qvxlator_Translator* xlator;
  DestroyXlator* destroyer;
};

// The translator service's exports.
using ManagerCreateSessionFn = void* (*)(qverr::Status* status);
using ManagerDestroySessionFn = void (*)(void* managerSession);
using ManagerCreateXlatorFn = qvxlator_Translator* (*)(void* managerSession, const char* name,
                                                       qverr::Status* status, int32_t reserved);
using ManagerDestroyXlatorFn = void (*)(void* managerSession, qvxlator_Translator* translator);

class Session {
 public:
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();

  // The listed translator of that name, else a new one (local registrations first); null on failure.
  qvxlator_Translator* getXlator(const char* name, qverr::Status& status);
  // Destroys every listed translator in list order; the list stays usable.
  void destroyXlators();
  // Unloads the service and forgets a failed load.
  void close();

  size_t xlatorCount() const { return size_; }

 private:
  friend class DestroyExportedXlator;
  friend Session* createSession(qverr::Status& status);

  bool reserve(size_t needed, qverr::Status& status);
  bool append(const char* name, qvxlator_Translator* xlator, DestroyXlator* destroyer, qverr::Status& status);
  bool loadManager(qverr::Status& status);
  void unloadManager();

  void* managerModule_ = nullptr;
  qverr::Status status_;  // keeps a failed load for the rest of the session
  ManagerCreateSessionFn createSession_ = nullptr;
  ManagerDestroySessionFn destroySession_ = nullptr;
  ManagerCreateXlatorFn createXlator_ = nullptr;
  ManagerDestroyXlatorFn destroyXlator_ = nullptr;
  void* managerSession_ = nullptr;
  DestroyLocalXlator localDestroyer_;
  DestroyExportedXlator exportedDestroyer_{this};
  XlatorEntry* entries_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// A new session, or null (nothing is done when the status already holds an error).
Session* createSession(qverr::Status& status);
// Destroys the translators, closes the session and frees it; null does nothing.
void destroySession(Session* session);

// Allocated UTF-8 texts (release with free), or null with the failure in the status.
char* getStaticDesc(Session* session, int32_t code, const char* xlatorName, uint32_t language,
                    qverr::Status& status);
// The translator named by the description's root member "translator"; a json1 report.
char* getDynamicDesc(Session* session, const char* descriptionJson, uint32_t language, qverr::Status& status);

}  // namespace qvxlator

// The allocator handed to translators: size 0 frees and gives null; a status holding an error gives
// null without allocating; a failed reallocation stores -52000.
void* qvxlator_allocate(void* memory, size_t size, void* unused, qverr::Status* status);

// Test seam for every allocation of this file (realloc's contract; null restores realloc).
using qvxlator_ReallocFn = void* (*)(void* memory, size_t size);
void qvxlator_setReallocator(qvxlator_ReallocFn reallocate);

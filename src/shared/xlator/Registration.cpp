/*
 * Keeps two process-wide, doubly linked lists of translator registration entries, one for exported
 * and one for local translators. Each entry's constructor appends it at the tail and its
 * destructor unlinks it, so list order follows construction order. Lookups walk from the head and
 * compare names exactly. qvxlator_createExported finds an entry by name and calls its create
 * function; when no entry matches, it stores an invalid-parameter error with the name and
 * registration info as debug detail.
 */
#include <cstring>

#include "errors/ApalStatus.h"
#include "errors/Json.h"
#include "errors/Status.h"
#include "platform/PlatformError.h"
#include "xlator/Translator.h"

namespace {

// Constant-initialised, so entries of any translation unit may link in during static start-up.
constinit qvxlator_ExportedEntry* exportedHead = nullptr;
constinit qvxlator_LocalEntry* localHead = nullptr;

// Clears the entry's links first, then walks to the tail, so each insertion costs one pass over
// the list.
template <class Entry>
void linkAtEnd(Entry*& head, Entry* entry) {
  entry->next = nullptr;
  entry->previous = nullptr;
  if (head == nullptr) {
    head = entry;
    return;
  }
  Entry* last = head;
  while (last->next != nullptr) last = last->next;
  last->next = entry;
  entry->previous = last;
}

// Handles head, middle and tail entries alike. Clearing the links makes a second unlink of a
// non-head entry change nothing.
template <class Entry>
void unlink(Entry*& head, Entry* entry) {
  if (entry->previous != nullptr) entry->previous->next = entry->next;
  if (entry->next != nullptr) entry->next->previous = entry->previous;
  if (head == entry) head = entry->next;
  entry->next = entry->previous = nullptr;
}

template <class Entry>
Entry* findByName(Entry* head, const char* name) {
  // A null name matches nothing.
  if (name == nullptr) return nullptr;
  for (Entry* entry = head; entry != nullptr; entry = entry->next) {
    // The first match wins, so with duplicate names the entry constructed earlier hides the later
    // one.
    if (std::strcmp(entry->name, name) == 0) return entry;
  }
  return nullptr;
}

}  // namespace

// The settings' folder values begin with $_qvShared32Dir, one of the built-in path variables.
const char* const qvxlator_kLuaRegistrationInfo =
    "{\"qvxlatorlua_xlator\":\"mxlator\",\"qvxlatorlua_settings\":{\"driverName\":\"Tarvix\","
    "\"qvSharedErrorsDir\":\"$_qvShared32Dir/Errors\",\"ZQErrorsDir\":\"$_qvShared32Dir/ZQerrors\"}}";

qvxlator_ExportedEntry::qvxlator_ExportedEntry(const char* entryName, qvxlator_CreateFn createFn)
    : next(nullptr), previous(nullptr), name(entryName), create(createFn) {
  linkAtEnd(exportedHead, this);
}
qvxlator_ExportedEntry::~qvxlator_ExportedEntry() { unlink(exportedHead, this); }

qvxlator_LocalEntry::qvxlator_LocalEntry(const char* entryName, const char* info, qvxlator_CreateFn createFn)
    : next(nullptr), previous(nullptr), name(entryName), registrationInfo(info), create(createFn) {
  linkAtEnd(localHead, this);
}
qvxlator_LocalEntry::~qvxlator_LocalEntry() { unlink(localHead, this); }

qvxlator_ExportedEntry* qvxlator_exportedListHead() { return exportedHead; }
qvxlator_LocalEntry* qvxlator_localListHead() { return localHead; }

qvxlator_ExportedEntry* qvxlator_findExported(const char* name) { return findByName(exportedHead, name); }
qvxlator_LocalEntry* qvxlator_findLocal(const char* name) { return findByName(localHead, name); }

qvxlator_Translator* qvxlator_createExported(const char* name, const char* registrationInfo,
                                             qverr::Status* status) {
  // A null status, or one already holding an error, gives null without recording anything.
  if (status == nullptr || status->code < 0) return nullptr;
  if (qvxlator_ExportedEntry* entry = qvxlator_findExported(name)) {
    // The entry's own name pointer is passed, not the caller's.
    return entry->create(entry->name, registrationInfo, status);
  }
  // Debug detail is added only when qvapal_storeError yields a usable cursor; a null name or info
  // is recorded as "".
  if (qverr_JsonCursor root = qvapal_storeError(*status, qvapalerr_invalidParameter,
                                                "qvapalerr_invalidParameter", "qvxlator/exported", 45)) {
    qverr_JsonCursor debug = root.beginObject("qvxlator_debug");
    debug.addString("qvxlator_exported", "could not find xlator")
        .addString("name", name != nullptr ? name : "")
        .addString("registrationInfo", registrationInfo != nullptr ? registrationInfo : "");
  }
  return nullptr;
}

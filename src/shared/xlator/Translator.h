// The translator record that crosses library boundaries, and the registration lists.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qverr {
struct Status;
}

struct qvxlator_Translator;

// The caller's allocator for a returned text: a buffer of `size` bytes, or an error in the status.
using qvxlator_AllocFn = void* (*)(void* old, size_t size, void* allocContext, qverr::Status* status);
using qvxlator_DestroyFn = void (*)(qvxlator_Translator* translator);
using qvxlator_GetStaticDescFn = char* (*)(qvxlator_Translator* translator, int32_t code,
                                           uint32_t languageAndHints, qvxlator_AllocFn alloc,
                                           void* allocContext, qverr::Status* status);
using qvxlator_GetDynamicDescFn = char* (*)(qvxlator_Translator* translator, const char* errorJson,
                                            uint32_t languageAndHints, const char* format,
                                            qvxlator_AllocFn alloc, void* allocContext,
                                            qverr::Status* status);
using qvxlator_CreateFn = qvxlator_Translator* (*)(const char* name, const char* registrationInfo,
                                                   qverr::Status* status);

// Fixed layout: four 8-byte fields.
struct qvxlator_Translator {
  uint64_t structSize;
  qvxlator_DestroyFn destroy;
  qvxlator_GetStaticDescFn getStaticDesc;
  qvxlator_GetDynamicDescFn getDynamicDesc;  // null when the translator has none
};
static_assert(sizeof(qvxlator_Translator) == 32, "translator record layout");

inline constexpr uint64_t qvxlator_kStructSize = 32;

// languageAndHints: bits 0-7 the language index, bits 8-11 the hint passed to the scripts.
inline int32_t qvxlator_languageOf(uint32_t languageAndHints) { return languageAndHints & 0xFFu; }
inline int32_t qvxlator_adeOf(uint32_t languageAndHints) { return (languageAndHints >> 8) & 0xFu; }

// Registration entries: static objects that link themselves into a process-wide list at load
// and unlink themselves at unload.
struct qvxlator_ExportedEntry {
  qvxlator_ExportedEntry* next;
  qvxlator_ExportedEntry* previous;
  const char* name;
  qvxlator_CreateFn create;

  qvxlator_ExportedEntry(const char* entryName, qvxlator_CreateFn createFn);
  ~qvxlator_ExportedEntry();
  qvxlator_ExportedEntry(const qvxlator_ExportedEntry&) = delete;
  qvxlator_ExportedEntry& operator=(const qvxlator_ExportedEntry&) = delete;
};

struct qvxlator_LocalEntry {
  qvxlator_LocalEntry* next;
  qvxlator_LocalEntry* previous;
  const char* name;
  const char* registrationInfo;
  qvxlator_CreateFn create;

  qvxlator_LocalEntry(const char* entryName, const char* info, qvxlator_CreateFn createFn);
  ~qvxlator_LocalEntry();
  qvxlator_LocalEntry(const qvxlator_LocalEntry&) = delete;
  qvxlator_LocalEntry& operator=(const qvxlator_LocalEntry&) = delete;
};

qvxlator_ExportedEntry* qvxlator_exportedListHead();
qvxlator_LocalEntry* qvxlator_localListHead();

// The first entry whose name matches byte by byte, or null.
qvxlator_ExportedEntry* qvxlator_findExported(const char* name);
qvxlator_LocalEntry* qvxlator_findLocal(const char* name);

// Walks the exported list for `name`; no entry gives -52005 and null.
qvxlator_Translator* qvxlator_createExported(const char* name, const char* registrationInfo,
                                             qverr::Status* status);

// The built-in registration information of the Lua translator.
extern const char* const qvxlator_kLuaRegistrationInfo;

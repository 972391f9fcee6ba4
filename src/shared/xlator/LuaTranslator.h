// The Lua translator "mxlator_qv7391API": a translator record that owns a Lua state running
// the embedded scripts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "xlator/Translator.h"

struct lua_State;

// The record as the caller sees it, then the state. The lock keeps a second thread out of a
// state that is in use.
struct qvxlatorlua_Translator {
  qvxlator_Translator base;
  lua_State* state;
  std::mutex lock;
};

// The scripts' hook from a status code as the caller reports it to the code whose description is
// looked up.
using qvxlatorlua_UnmapFn = int32_t (*)(int32_t code);

// The creator of a registration: codes are looked up as they are.
qvxlator_Translator* qvxlatorlua_create(const char* name, const char* registrationInfo,
                                        qverr::Status* status);
// `unmap` null: codes are looked up as they are.
qvxlator_Translator* qvxlatorlua_createWithUnmap(const char* name, const char* registrationInfo,
                                                 qvxlatorlua_UnmapFn unmap, qverr::Status* status);
void qvxlatorlua_destroy(qvxlator_Translator* translator);
char* qvxlatorlua_getStaticDesc(qvxlator_Translator* translator, int32_t code, uint32_t languageAndHints,
                                qvxlator_AllocFn alloc, void* allocContext, qverr::Status* status);
char* qvxlatorlua_getDynamicDesc(qvxlator_Translator* translator, const char* errorJson,
                                 uint32_t languageAndHints, const char* format, qvxlator_AllocFn alloc,
                                 void* allocContext, qverr::Status* status);

// Registers the embedded scripts in package.preload, each compiled on its first require (a compile
// error then writes its line to the standard error stream and fails that require); false when the
// table could not be filled.
bool qvxlatorlua_preloadScripts(lua_State* L);

// Test seam for the record's allocation (null restores malloc).
using qvxlatorlua_RecordAllocFn = void* (*)(size_t size);
void qvxlatorlua_setRecordAllocator(qvxlatorlua_RecordAllocFn allocate);

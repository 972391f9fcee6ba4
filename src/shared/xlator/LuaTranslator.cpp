// Lua errors are longjmps in Debian's C build of Lua 5.1. The Lua C functions of this file run
// only inside protected calls and hold no object with a destructor; C++ objects live only in
// the frames that start those calls.
#include "xlator/LuaTranslator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
int luaopen_lfs(lua_State* L);
int luaopen_cjson(lua_State* L);
}

#include "errors/ApalStatus.h"
#include "errors/Json.h"
#include "errors/Status.h"
#include "platform/PlatformError.h"
#include "xlator/EmbeddedScripts.h"
#include "xlator/LuaStdint.h"
#include "xlator/LuaUtils.h"

namespace {

constexpr const char* kFile = "qvxlatorlua/qvxlatorlua";
constexpr const char* kSoftwareFault = "qvapalerr_softwareFaultAPALInternalUseOnly";
// Registry key that keeps a description's result alive until it is copied out: a key of its own,
// since integer keys are what luaL_ref hands out to the libraries and scripts.
constexpr char kResultKey = 0;
void* resultKey() { return const_cast<char*>(&kResultKey); }

qvxlatorlua_RecordAllocFn recordAllocator = nullptr;

struct LuaFailure {
  int code;
  std::string_view message;
};

// The failure report of this file: code by the precedence rule, then the root members,
// "internal_error" when a protected call failed, then "qvxlatorlua_debug".
template <class Debug>
void report(qverr::Status* status, int32_t code, const char* constant, int32_t line,
            const LuaFailure* failure, Debug&& debug) {
  qverr_JsonCursor root = qvapal_storeError(*status, code, constant, kFile, line);
  if (!root) return;
  if (failure != nullptr) {
    qverr_JsonCursor internal = root.beginObject("internal_error");
    internal.addString("api", "lua").addInt("code", failure->code);
    if (failure->code != 1 || !failure->message.empty()) internal.addString("string", failure->message);
    root = internal.stepOver();
  }
  qverr_JsonCursor object = root.beginObject("qvxlatorlua_debug");
  debug(object);
}

void reportDebug(qverr::Status* status, int32_t code, const char* constant, int32_t line,
                 const LuaFailure* failure, const char* text) {
  report(status, code, constant, line, failure, [&](qverr_JsonCursor& c) { c.addString("debug", text); });
}

// The message of a failed protected call, left on the stack by lua_cpcall; popped by the caller.
std::string_view errorMessage(lua_State* L) {
  if (lua_type(L, -1) != LUA_TSTRING) return "(error object is not a string)";
  size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  return {text, length};
}

// ---- protected bodies (Lua C functions: no destructors, no exceptions) ----

struct OpenLibrary {
  const char* name;
  lua_CFunction open;
};

constexpr OpenLibrary kLibraries[] = {
    {"", luaopen_base},       {"package", luaopen_package},
    {"table", luaopen_table}, {"io", luaopen_io},
    {"os", luaopen_os},       {"string", luaopen_string},
    {"math", luaopen_math},   {"debug", luaopen_debug},
    {"lfs", luaopen_lfs},     {"stdint", qvxlatorlua_openStdint},
    {"cjson", luaopen_cjson}, {"qvxlatorluautils", qvxlatorlua_openUtils},
};

int openLibraryBody(lua_State* L) {
  const auto* library = static_cast<const OpenLibrary*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  lua_pushcfunction(L, library->open);
  lua_pushstring(L, library->name);
  lua_call(L, 1, 1);
  // Libraries that do not register themselves are made known to require as it would.
  if (library->name[0] != '\0' && lua_istable(L, -1)) {
    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) {
      lua_getfield(L, -1, "loaded");
      if (lua_istable(L, -1)) {
        lua_getfield(L, -1, library->name);
        if (lua_isnil(L, -1)) {
          lua_pushvalue(L, 1);
          lua_setfield(L, -3, library->name);
        }
      }
    }
  }
  return 0;
}

struct PreloadResult {
  bool ok;
};

// The package.preload entry of an embedded script until its first require: it loads the script's
// chunk (bytecode, or text that compiles here) then, puts the loaded function in its own place (so
// the script is loaded once for the life of the state) and runs it as require would have run a
// preloaded chunk. Upvalues: the script's index and the preload table. Creating a translator so
// loads only the scripts a description needs.
int lazyLoader(lua_State* L) {
  const auto index = static_cast<size_t>(lua_tonumber(L, lua_upvalueindex(1)));
  const qvxlator_EmbeddedScript& script = qvxlator_embeddedScripts[index];
  const int arguments = lua_gettop(L);
  if (luaL_loadbuffer(L, reinterpret_cast<const char*>(script.chunk), script.size, script.fileName) != 0) {
    std::fprintf(stderr, "ERROR: Failed to load \"%s\": %s\n", script.fileName,
                 lua_isstring(L, -1) ? lua_tostring(L, -1) : "?");
    return lua_error(L);
  }
  const char* dot = std::strrchr(script.fileName, '.');
  lua_pushlstring(L, script.fileName, static_cast<size_t>(dot - script.fileName));
  lua_pushvalue(L, -2);
  lua_settable(L, lua_upvalueindex(2));
  lua_insert(L, 1);
  lua_call(L, arguments, 1);
  return 1;
}

int preloadBody(lua_State* L) {
  auto* result = static_cast<PreloadResult*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  lua_getglobal(L, "package");
  lua_getfield(L, 1, "preload");
  const int preload = lua_gettop(L);
  for (size_t i = 0; i < qvxlator_embeddedScriptCount; ++i) {
    const qvxlator_EmbeddedScript& script = qvxlator_embeddedScripts[i];
    const char* dot = std::strrchr(script.fileName, '.');
    if (dot == nullptr || (std::strcmp(dot + 1, "lua") != 0 && std::strcmp(dot + 1, "luac") != 0)) continue;
    lua_pushlstring(L, script.fileName, static_cast<size_t>(dot - script.fileName));
    lua_pushnumber(L, static_cast<lua_Number>(i));
    lua_pushvalue(L, preload);
    lua_pushcclosure(L, lazyLoader, 2);
    lua_settable(L, preload);
  }
  result->ok = true;
  return 0;
}

// With the function and its n arguments on the stack: calls it with qvxlatorlua_errHandler as
// message handler and leaves one result; a failure ends the enclosing protected call.
void callWithHandler(lua_State* L, int n) {
  const int function = lua_gettop(L) - n;
  lua_getglobal(L, "qvxlatorlua_errHandler");
  int handler = 0;
  if (lua_isfunction(L, -1)) {
    lua_insert(L, function);
    handler = function;
  } else {
    lua_pop(L, 1);
  }
  const int rc = lua_pcall(L, n, 1, handler);
  if (handler != 0) lua_remove(L, handler);
  if (rc != 0) lua_error(L);
}

struct SetupArgs {
  const char* name;
  const char* registrationInfo;
  qvxlatorlua_UnmapFn unmap;
};

int setupBody(lua_State* L) {
  const auto* args = static_cast<const SetupArgs*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  lua_getglobal(L, "require");
  lua_pushstring(L, "qvxlatorlua");
  lua_call(L, 1, 0);
  lua_getglobal(L, "qvxlatorlua_setupEnv");
  lua_pushstring(L, args->name);
  if (args->registrationInfo != nullptr) {
    lua_pushstring(L, args->registrationInfo);
  } else {
    lua_pushnil(L);
  }
  lua_call(L, 2, 0);
  lua_pushlightuserdata(L, reinterpret_cast<void*>(args->unmap));
  lua_pushcclosure(L, qvxlatorlua_unmapErrorCode, 1);
  lua_setglobal(L, "qvmxl_unmapErrorCode");
  return 0;
}

// A description's result, converted in protected mode and anchored in the registry.
struct Result {
  const char* text;
  size_t length;
  bool isNumber;
  double number;
};

void takeResult(lua_State* L, Result* result, bool numbersAreCodes) {
  result->text = "";
  result->length = 0;
  result->isNumber = false;
  if (numbersAreCodes && lua_isnumber(L, -1)) {
    result->isNumber = true;
    result->number = lua_tonumber(L, -1);
    return;
  }
  if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
    lua_tolstring(L, -1, nullptr);  // a number becomes its string form in place
    lua_pushlightuserdata(L, resultKey());
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    result->text = lua_tolstring(L, -1, &result->length);
  }
}

struct StaticArgs {
  int32_t code;
  int32_t language;
  int32_t ade;
  Result result;
};

int staticBody(lua_State* L) {
  auto* args = static_cast<StaticArgs*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  lua_getglobal(L, "qvxlatorlua_xlator");
  lua_getfield(L, -1, "getStaticDesc");
  lua_pushnumber(L, args->code);
  lua_pushnumber(L, args->language);
  lua_pushnumber(L, args->ade);
  callWithHandler(L, 3);
  takeResult(L, &args->result, false);
  return 0;
}

struct DynamicArgs {
  const char* errorJson;
  int32_t language;
  int32_t ade;
  const char* format;
  Result result;
};

int dynamicBody(lua_State* L) {
  auto* args = static_cast<DynamicArgs*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  lua_getglobal(L, "qvxlatorlua_xlator");
  lua_getfield(L, -1, "getDynamicDesc");
  if (args->errorJson != nullptr) {
    lua_pushstring(L, args->errorJson);
  } else {
    lua_pushnil(L);
  }
  lua_pushnumber(L, args->language);
  lua_pushnumber(L, args->ade);
  if (args->format != nullptr) {
    lua_pushstring(L, args->format);
  } else {
    lua_pushnil(L);
  }
  callWithHandler(L, 4);
  takeResult(L, &args->result, true);
  return 0;
}

// ---- C++ side ----

int collectBody(lua_State* L) {
  lua_gc(L, LUA_GCCOLLECT, 0);
  return 0;
}

// A translator lives as long as its session, which may be the whole process: each description's
// garbage is collected before the call returns, so that between calls the state holds its scripts
// and nothing else. Protected, as a finalizer may fail; such a failure leaves the garbage to the
// next collection.
struct CollectOnReturn {
  lua_State* L;
  ~CollectOnReturn() {
    if (lua_cpcall(L, collectBody, nullptr) != 0) lua_pop(L, 1);
  }
};

void releaseResult(lua_State* L) {
  // Only an existing entry is cleared: that allocates nothing, so nothing can fail out here.
  lua_pushlightuserdata(L, resultKey());
  lua_rawget(L, LUA_REGISTRYINDEX);
  const bool held = !lua_isnil(L, -1);
  lua_pop(L, 1);
  if (!held) return;
  lua_pushlightuserdata(L, resultKey());
  lua_pushnil(L);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

char* copyOut(std::string_view text, qvxlator_AllocFn alloc, void* allocContext, qverr::Status* status) {
  if (alloc == nullptr) return nullptr;
  auto* buffer = static_cast<char*>(alloc(nullptr, text.size() + 1, allocContext, status));
  if (buffer == nullptr || status->code < 0) return status->code < 0 ? nullptr : buffer;
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return buffer;
}

void freeRecord(qvxlatorlua_Translator* record) {
  record->~qvxlatorlua_Translator();
  std::free(record);
}

qvxlatorlua_Translator* asLua(qvxlator_Translator* translator) {
  return reinterpret_cast<qvxlatorlua_Translator*>(translator);
}

}  // namespace

void qvxlatorlua_setRecordAllocator(qvxlatorlua_RecordAllocFn allocate) { recordAllocator = allocate; }

bool qvxlatorlua_preloadScripts(lua_State* L) {
  PreloadResult result{false};
  if (lua_cpcall(L, preloadBody, &result) != 0) {
    lua_pop(L, 1);
    return false;
  }
  return result.ok;
}

qvxlator_Translator* qvxlatorlua_create(const char* name, const char* registrationInfo,
                                        qverr::Status* status) {
  return qvxlatorlua_createWithUnmap(name, registrationInfo, nullptr, status);
}

qvxlator_Translator* qvxlatorlua_createWithUnmap(const char* name, const char* registrationInfo,
                                                 qvxlatorlua_UnmapFn unmap, qverr::Status* status) {
  if (status == nullptr || status->code < 0) return nullptr;
  void* memory = recordAllocator != nullptr ? recordAllocator(sizeof(qvxlatorlua_Translator))
                                            : std::malloc(sizeof(qvxlatorlua_Translator));
  if (memory == nullptr) {
    reportDebug(status, qvapalerr_memoryFull, "qvapalerr_memoryFull", 261, nullptr,
                "failed to allocate translator");
    return nullptr;
  }
  auto* record = new (memory) qvxlatorlua_Translator;
  record->base = {qvxlator_kStructSize, qvxlatorlua_destroy, qvxlatorlua_getStaticDesc,
                  qvxlatorlua_getDynamicDesc};
  record->state = nullptr;

  lua_State* L = luaL_newstate();
  if (L == nullptr) {
    reportDebug(status, qvapalerr_memoryFull, "qvapalerr_memoryFull", 261, nullptr,
                "failed to create lua state");
  } else {
    // Setting up creates little garbage: collecting while it runs would only walk what it builds.
    lua_gc(L, LUA_GCSTOP, 0);
    bool ok = true;
    for (const OpenLibrary& library : kLibraries) {
      const int rc = lua_cpcall(L, openLibraryBody, const_cast<OpenLibrary*>(&library));
      if (rc != 0) {
        const LuaFailure failure{rc, errorMessage(L)};
        report(status, qvapalerr_softwareFault, kSoftwareFault, 311, &failure, [&](qverr_JsonCursor& c) {
          c.addString("debug", "failed to load lua lib").addString("lib", library.name);
        });
        ok = false;
        break;
      }
    }
    if (ok && !qvxlatorlua_preloadScripts(L)) {
      const LuaFailure failure{1, {}};
      reportDebug(status, qvapalerr_softwareFault, kSoftwareFault, 326, &failure,
                  "failed to add embedded modules to preload table");
      ok = false;
    }
    if (ok) {
      SetupArgs args{name, registrationInfo, unmap};
      const int rc = lua_cpcall(L, setupBody, &args);
      if (rc != 0) {
        const LuaFailure failure{rc, errorMessage(L)};
        report(status, qvapalerr_softwareFault, kSoftwareFault, 362, &failure, [&](qverr_JsonCursor& c) {
          c.addString("debug", "lua setupEnv failed")
              .addString("name", name != nullptr ? name : "")
              .addString("registrationInfo", registrationInfo != nullptr ? registrationInfo : "");
        });
        ok = false;
      }
    }
    if (ok) {
      lua_gc(L, LUA_GCRESTART, 0);
      record->state = L;
    } else {
      lua_close(L);
    }
  }
  if (status->code < 0 || record->state == nullptr) {
    if (record->state != nullptr) lua_close(record->state);
    freeRecord(record);
    return nullptr;
  }
  return &record->base;
}

void qvxlatorlua_destroy(qvxlator_Translator* translator) {
  if (translator == nullptr) return;
  qvxlatorlua_Translator* record = asLua(translator);
  if (record->state != nullptr) lua_close(record->state);
  freeRecord(record);
}

char* qvxlatorlua_getStaticDesc(qvxlator_Translator* translator, int32_t code, uint32_t languageAndHints,
                                qvxlator_AllocFn alloc, void* allocContext, qverr::Status* status) {
  // Nothing would be copied for a status that holds an error, so nothing is asked of the allocator.
  if (translator == nullptr || status == nullptr || status->code < 0) return nullptr;
  qvxlatorlua_Translator* record = asLua(translator);
  std::lock_guard<std::mutex> guard(record->lock);
  lua_State* L = record->state;
  const CollectOnReturn collect{L};
  StaticArgs args{code, qvxlator_languageOf(languageAndHints), qvxlator_adeOf(languageAndHints), {}};
  const int rc = lua_cpcall(L, staticBody, &args);
  if (rc != 0) {
    const LuaFailure failure{rc, errorMessage(L)};
    reportDebug(status, qvapalerr_softwareFault, kSoftwareFault, 471, &failure, "failed to get static desc");
    lua_pop(L, 1);
    return nullptr;
  }
  char* buffer = copyOut({args.result.text, args.result.length}, alloc, allocContext, status);
  releaseResult(L);
  return buffer;
}

char* qvxlatorlua_getDynamicDesc(qvxlator_Translator* translator, const char* errorJson,
                                 uint32_t languageAndHints, const char* format, qvxlator_AllocFn alloc,
                                 void* allocContext, qverr::Status* status) {
  if (translator == nullptr || status == nullptr || status->code < 0) return nullptr;
  qvxlatorlua_Translator* record = asLua(translator);
  std::lock_guard<std::mutex> guard(record->lock);
  lua_State* L = record->state;
  const CollectOnReturn collect{L};
  DynamicArgs args{
      errorJson, qvxlator_languageOf(languageAndHints), qvxlator_adeOf(languageAndHints), format, {}};
  const int rc = lua_cpcall(L, dynamicBody, &args);
  if (rc != 0) {
    const LuaFailure failure{rc, errorMessage(L)};
    reportDebug(status, qvapalerr_softwareFault, kSoftwareFault, 537, &failure, "failed to get dynamic desc");
    lua_pop(L, 1);
    return nullptr;
  }
  if (args.result.isNumber) {
    // A status code answers only for a failure: a code that is not negative (or not an int32)
    // would pass a missing description off as success.
    const double number = std::trunc(args.result.number);
    if (number < -2147483648.0 || number >= 0.0 || std::isnan(number)) {
      reportDebug(status, qvapalerr_softwareFault, kSoftwareFault, 514, nullptr,
                  "failed to get dynamic desc");
    } else {
      reportDebug(status, static_cast<int32_t>(number), "(int32_t)lua_tointeger(L, -1)", 514, nullptr,
                  "failed to get dynamic desc");
    }
    return nullptr;
  }
  char* buffer = copyOut({args.result.text, args.result.length}, alloc, allocContext, status);
  releaseResult(L);
  return buffer;
}

// Each function reads its arguments (which may raise) before any C++ work, does the work in a
// noexcept helper that leaves its results in a collectable holder, and raises only after every
// C++ object of the helper is gone.
#include "xlator/LuaUtils.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "errors/Status.h"
#include "platform/CodePage.h"
#include "platform/HtlString.h"
#include "platform/TestControl.h"
#include "xlator/Languages.h"
#include "xlator/LuaTranslator.h"
#include "xlator/PathVariables.h"
#include "xlator/yqErrorsParser.h"

namespace {

// Metatable name of the result holder; qvxlatorlua_openUtils creates it with releaseOutcome as
// __gc, and newOutcome attaches it by this name.
constexpr const char* kOutcome = "qvxlatorluautils.outcome";

// A negative value means processUser reports the real effective user; qvxlator_pretendProcessUser
// sets it.
int64_t pretendedUser = -1;

// Results of one call, in malloc'd memory that the holder's __gc releases.
struct Outcome {
  // A malloc'd copy of the result, null when nothing was found or an error was kept.
  char* text;
  // Kept apart from the text so that lua_pushlstring pushes results with embedded zero bytes
  // whole.
  size_t length;
  // Non-null means finish raises this JSON text as the Lua error value instead of returning a
  // result.
  char* errorJson;
  // False makes finish push nil.
  bool found;
};

// Runs as __gc. Nulling the pointers makes a repeated call free nothing twice, since free of null
// does nothing.
int releaseOutcome(lua_State* L) {
  auto* outcome = static_cast<Outcome*>(luaL_checkudata(L, 1, kOutcome));
  std::free(outcome->text);
  std::free(outcome->errorJson);
  outcome->text = nullptr;
  outcome->errorJson = nullptr;
  return 0;
}

// Zeroing happens before the metatable is attached, so a holder collected before keep fills it
// frees only nulls. The userdata stays on the stack top, which keeps it alive across a raise in
// finish. The metatable must already exist; otherwise the holder gets none and its buffers are
// never freed.
Outcome* newOutcome(lua_State* L) {
  auto* outcome = static_cast<Outcome*>(lua_newuserdata(L, sizeof(Outcome)));
  std::memset(outcome, 0, sizeof(Outcome));
  luaL_getmetatable(L, kOutcome);
  lua_setmetatable(L, -2);
  return outcome;
}

// Returns null when malloc fails. The extra byte is a terminator, so errorJson can go to
// lua_pushstring: a 3-byte text takes 4 bytes.
char* duplicate(std::string_view text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

// Moves a helper's text and status into the outcome; false when memory ran out.
bool keep(Outcome* outcome, std::string_view text, bool found, qverr::Status& status) noexcept {
  // An error takes precedence and any output text is dropped; a status without JSON is kept as
  // "{}".
  if (status.code < 0) {
    outcome->errorJson = duplicate(status.json != nullptr ? std::string_view(status.json) : "{}");
    return outcome->errorJson != nullptr;
  }
  outcome->found = found;
  if (!found) return true;
  outcome->text = duplicate(text);
  outcome->length = text.size();
  return outcome->text != nullptr;
}

// Pushes the outcome's result, or raises its error; `ok` false means the helper failed itself.
int finish(lua_State* L, Outcome* outcome, bool ok) {
  // luaL_error and lua_error do not return. The holder is left to the collector, which frees its
  // buffers.
  if (!ok) return luaL_error(L, "qvxlatorluautils: out of memory");
  if (outcome->errorJson != nullptr) {
    lua_pushstring(L, outcome->errorJson);
    return lua_error(L);
  }
  if (!outcome->found) {
    lua_pushnil(L);
  } else {
    lua_pushlstring(L, outcome->text, outcome->length);
  }
  return 1;
}

// Nothing is checked: a non-number reads as 0, and a value outside 32 bits is cut to its low 32
// bits by the cast.
int32_t integerArgument(lua_State* L, int index) { return static_cast<int32_t>(lua_tointeger(L, index)); }

// luaL_checklstring raises on anything but a string or number. The view points into the Lua
// string, which lives as long as the argument stays on the stack.
std::string_view textArgument(lua_State* L, int index) {
  size_t length = 0;
  const char* text = luaL_checklstring(L, index, &length);
  return {text, length};
}

// Runs `work` (status, output) with a fresh status and keeps its result; `found` says whether an
// empty output still counts as a result.
template <class Work>
bool runNoThrow(Outcome* outcome, bool emptyIsNil, Work&& work) noexcept {
  try {
    qverr::Status status;
    qvhtl::String out;
    work(status, out);
    // Example: with emptyIsNil true, an empty description counts as not found and gives nil; with
    // false, an empty output gives "".
    const bool kept = keep(outcome, out.view(), !(emptyIsNil && out.empty()), status);
    // The output and status are released here, so no C++ object owns memory when finish may raise.
    out.reset();
    qverr_freeStatus(&status);
    return kept;
  } catch (...) {
    return false;
  }
}

int mbsToUtf8(lua_State* L) {
  const int32_t language = integerArgument(L, 1);
  const std::string_view text = textArgument(L, 2);
  Outcome* outcome = newOutcome(L);
  const bool ok = runNoThrow(outcome, false, [&](qverr::Status& status, qvhtl::String& out) {
    // The code page comes from the language index; a failed lookup is left in the status for keep.
    const int32_t codePage = qvxlator_languageCodePage(language, status);
    qvsstutf8_mbsToUtf8(text, codePage, out, status);
  });
  return finish(L, outcome, ok);
}

int lookupVariable(lua_State* L) {
  const std::string_view translator = textArgument(L, 1);
  const std::string_view variable = textArgument(L, 2);
  Outcome* outcome = newOutcome(L);
  const bool ok = runNoThrow(outcome, false, [&](qverr::Status& status, qvhtl::String& out) {
    qvxlator_lookupVariable(translator, variable, out, status);
  });
  return finish(L, outcome, ok);
}

int expandPath(lua_State* L) {
  const std::string_view translator = textArgument(L, 1);
  const std::string_view path = textArgument(L, 2);
  Outcome* outcome = newOutcome(L);
  const bool ok = runNoThrow(outcome, false, [&](qverr::Status& status, qvhtl::String& out) {
    // The path is copied into the output first because expansion rewrites its string in place.
    out.assign(path, status);
    qvxlatormgr_expandPath(translator, out, status);
  });
  return finish(L, outcome, ok);
}

int convertLangToDir(lua_State* L) {
  const int32_t language = integerArgument(L, 1);
  Outcome* outcome = newOutcome(L);
  const bool ok = runNoThrow(outcome, false, [&](qverr::Status& status, qvhtl::String& out) {
    out.assign(qvxlator_languageFolder(language, status), status);
  });
  return finish(L, outcome, ok);
}

int findErrorDescriptionFromErrorsDir(lua_State* L) {
  const std::string_view folder = textArgument(L, 1);
  const int32_t code = integerArgument(L, 2);
  const int32_t language = integerArgument(L, 3);
  Outcome* outcome = newOutcome(L);
  // An empty result means no description was found, so the script sees nil rather than "".
  const bool ok = runNoThrow(outcome, true, [&](qverr::Status& status, qvhtl::String& out) {
    yqErrorsParser::findInErrorsDir(folder, code, language, out, status);
  });
  return finish(L, outcome, ok);
}

int findErrorDescriptionFromDir(lua_State* L) {
  const std::string_view folder = textArgument(L, 1);
  const int32_t code = integerArgument(L, 2);
  Outcome* outcome = newOutcome(L);
  const bool ok = runNoThrow(outcome, true, [&](qverr::Status& status, qvhtl::String& out) {
    yqErrorsParser::findInDir(folder, code, out, status);
  });
  return finish(L, outcome, ok);
}

// Whose files the search path may hold besides root's.
int processUser(lua_State* L) {
  // Pushed as a lua_Number.
  lua_pushnumber(L, static_cast<lua_Number>(pretendedUser >= 0 ? pretendedUser : ::geteuid()));
  return 1;
}

// Terminated by a null pair, as luaL_register requires.
const luaL_Reg kFunctions[] = {
    {"mbsToUtf8", mbsToUtf8},
    {"lookupVariable", lookupVariable},
    {"expandPath", expandPath},
    {"convertLangToDir", convertLangToDir},
    {"findErrorDescriptionFromErrorsDir", findErrorDescriptionFromErrorsDir},
    {"findErrorDescriptionFromDir", findErrorDescriptionFromDir},
    // Takes a folder too: the same function under a second name.
    {"findErrorDescriptionFromFile", findErrorDescriptionFromDir},
    {"processUser", processUser},
    {nullptr, nullptr},
};

}  // namespace

// Upvalue 1 holds the unmapping function as light userdata. With no function, or a code outside 32
// bits, the code comes back unchanged; a non-number argument reads as 0.
int qvxlatorlua_unmapErrorCode(lua_State* L) {
  const lua_Integer code = lua_tointeger(L, 1);
  const auto unmap = reinterpret_cast<qvxlatorlua_UnmapFn>(lua_touserdata(L, lua_upvalueindex(1)));
  if (unmap != nullptr && code >= INT32_MIN && code <= INT32_MAX) {
    lua_pushinteger(L, unmap(static_cast<int32_t>(code)));
  } else {
    lua_pushinteger(L, code);
  }
  return 1;
}

int qvxlatorlua_openUtils(lua_State* L) {
  // luaL_newmetatable returns 0 when the name already exists, so __gc is set only on first
  // creation; the metatable is popped either way.
  if (luaL_newmetatable(L, kOutcome) != 0) {
    lua_pushcfunction(L, releaseOutcome);
    lua_setfield(L, -2, "__gc");
  }
  lua_pop(L, 1);
  // luaL_register leaves the module table on the stack, which is the one value returned.
  luaL_register(L, "qvxlatorluautils", kFunctions);
  return 1;
}

// A negative user restores the real effective user.
void qvxlator_pretendProcessUser(int64_t user) { pretendedUser = user; }

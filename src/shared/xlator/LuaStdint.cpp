// Every function here is called by Lua and may end in a Lua error (a longjmp with the C
// build of Lua): no object with a destructor may be alive at any call that can raise.
#include "xlator/LuaStdint.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

// Registry names of the two metatables; luaL_checkudata uses them to tell a u64 from an i64, so a
// value of one type is refused where the other is read.
constexpr const char* kU64 = "u64";
constexpr const char* kI64 = "i64";
// 2^63 and 2^64, both exact as doubles, bound the ranges the conversions below accept.
constexpr double kTwo63 = 9223372036854775808.0;
constexpr double kTwo64 = 18446744073709551616.0;

// Truncation toward zero; out-of-range values and NaN give 2^63.
uint64_t numberToU64(double d) {
  // For example, 2^64 and NaN both give 2^63.
  if (std::isnan(d) || d >= kTwo64 || d < -kTwo63) return UINT64_C(1) << 63;
  // The cast alone only reaches 2^63 - 1, so larger values are shifted down first; 2^63 + 2048
  // becomes 2048 plus the top bit.
  if (d >= kTwo63) return static_cast<uint64_t>(d - kTwo63) + (UINT64_C(1) << 63);
  // For example, -1.5 truncates to -1, which reads back as 2^64 - 1.
  if (d < 0) return static_cast<uint64_t>(static_cast<int64_t>(d));  // wraps modulo 2^64
  return static_cast<uint64_t>(d);
}

// Truncation toward zero; out-of-range values and NaN give INT64_MIN.
int64_t numberToI64(double d) {
  if (d >= -kTwo63 && d < kTwo63) return static_cast<int64_t>(d);
  return INT64_MIN;
}

// luaL_error without the caller's position.
int raise(lua_State* L, const char* format, ...) {
  // lua_pushvfstring understands only Lua's own small set of directives, such as %s, %d and %f.
  va_list arguments;
  va_start(arguments, format);
  lua_pushvfstring(L, format, arguments);
  va_end(arguments);
  // lua_error longjmps out and never returns; the int return type only lets callers write return
  // raise(...).
  return lua_error(L);
}

void pushU64(lua_State* L, uint64_t value) {
  auto* slot = static_cast<uint64_t*>(lua_newuserdata(L, sizeof(uint64_t)));
  *slot = value;
  // The metatable is looked up in the registry by name, so qvxlatorlua_openStdint must have
  // created it before any value is pushed.
  luaL_getmetatable(L, kU64);
  lua_setmetatable(L, -2);
}

void pushI64(lua_State* L, int64_t value) {
  auto* slot = static_cast<int64_t*>(lua_newuserdata(L, sizeof(int64_t)));
  *slot = value;
  luaL_getmetatable(L, kI64);
  lua_setmetatable(L, -2);
}

// Plain Lua numbers are accepted beside u64 userdata, so mixed arithmetic such as 5 + x reaches
// the metamethods; any other type raises.
uint64_t readU64(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TNUMBER) return numberToU64(lua_tonumber(L, index));
  if (lua_type(L, index) == LUA_TUSERDATA) return *static_cast<uint64_t*>(luaL_checkudata(L, index, kU64));
  raise(L, "Can't get a u64 from argument");
  return 0;
}

int64_t readI64(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TNUMBER) return numberToI64(lua_tonumber(L, index));
  if (lua_type(L, index) == LUA_TUSERDATA) return *static_cast<int64_t*>(luaL_checkudata(L, index, kI64));
  raise(L, "Can't get a i64 from argument");
  return 0;
}

// "%I64u"/"%I64i" as one converted field; strto* saturate where sscanf's result is undefined.
bool parseU64(const char* text, uint64_t* value) {
  char* end = nullptr;
  errno = 0;
  *value = std::strtoull(text, &end, 10);
  return end != text;
}

bool parseI64(const char* text, int64_t* value) {
  char* end = nullptr;
  errno = 0;
  *value = std::strtoll(text, &end, 0);
  return end != text;
}

int u64New(lua_State* L) {
  // Any argument count other than one, including none, yields zero rather than an error.
  if (lua_gettop(L) != 1) {
    pushU64(L, 0);
    return 1;
  }
  switch (lua_type(L, 1)) {
    case LUA_TNUMBER:
      pushU64(L, numberToU64(lua_tonumber(L, 1)));
      return 1;
    case LUA_TSTRING: {
      // lua_type reports a numeric string such as "42" as a string, so it is parsed here rather
      // than converted by Lua.
      const char* text = lua_tostring(L, 1);
      uint64_t value = 0;
      if (!parseU64(text, &value)) return raise(L, "Unable to parse a number out of \"%s\"", text);
      pushU64(L, value);
      return 1;
    }
    default:
      return raise(L, "u64 constructor arg must be a number or a string");
  }
}

int i64New(lua_State* L) {
  if (lua_gettop(L) != 1) {
    pushI64(L, 0);
    return 1;
  }
  switch (lua_type(L, 1)) {
    case LUA_TNUMBER:
      pushI64(L, numberToI64(lua_tonumber(L, 1)));
      return 1;
    case LUA_TSTRING: {
      const char* text = lua_tostring(L, 1);
      int64_t value = 0;
      if (!parseI64(text, &value)) return raise(L, "Unable to parse a number out of \"%s\"", text);
      pushI64(L, value);
      return 1;
    }
    default:
      return raise(L, "i64 constructor arg must be a number or a string");
  }
}

// Two-operand operations read the second operand first.
#define QV_U64_BINARY(name, expression) \
  int name(lua_State* L) {              \
    const uint64_t b = readU64(L, 2);   \
    const uint64_t a = readU64(L, 1);   \
    pushU64(L, (expression));           \
    return 1;                           \
  }
QV_U64_BINARY(u64Add, a + b)
QV_U64_BINARY(u64Sub, a - b)
QV_U64_BINARY(u64Mul, a* b)

int u64Div(lua_State* L) {
  const uint64_t b = readU64(L, 2);
  const uint64_t a = readU64(L, 1);
  // The divisor is checked before anything is pushed; 7 / 2 gives 3.
  if (b == 0) return raise(L, "u64 division by zero");
  pushU64(L, a / b);
  return 1;
}

int u64Mod(lua_State* L) {
  const uint64_t b = readU64(L, 2);
  const uint64_t a = readU64(L, 1);
  if (b == 0) return raise(L, "u64 modulo by zero");
  pushU64(L, a % b);
  return 1;
}

int u64Unm(lua_State* L) {
  // Negation wraps modulo 2^64: -u64(1) gives 2^64 - 1.
  pushU64(L, UINT64_C(0) - readU64(L, 1));
  return 1;
}

int u64Eq(lua_State* L) {
  const uint64_t b = readU64(L, 2);
  const uint64_t a = readU64(L, 1);
  lua_pushboolean(L, a == b);
  return 1;
}

int u64Lt(lua_State* L) {
  const uint64_t b = readU64(L, 2);
  const uint64_t a = readU64(L, 1);
  lua_pushboolean(L, a < b);
  return 1;
}

// Signed wrap-around goes through the unsigned type.
uint64_t bits(int64_t v) { return static_cast<uint64_t>(v); }
int64_t fromBits(uint64_t v) { return static_cast<int64_t>(v); }

#define QV_I64_BINARY(name, expression) \
  int name(lua_State* L) {              \
    const int64_t b = readI64(L, 2);    \
    const int64_t a = readI64(L, 1);    \
    pushI64(L, (expression));           \
    return 1;                           \
  }
// INT64_MAX + 1 wraps to INT64_MIN through the unsigned bits instead of overflowing a signed add.
QV_I64_BINARY(i64Add, fromBits(bits(a) + bits(b)))
QV_I64_BINARY(i64Sub, fromBits(bits(a) - bits(b)))
QV_I64_BINARY(i64Mul, fromBits(bits(a) * bits(b)))

int i64Div(lua_State* L) {
  const int64_t b = readI64(L, 2);
  const int64_t a = readI64(L, 1);
  if (b == 0) return raise(L, "i64 division by zero");
  // INT64_MIN / -1 would be 2^63, which an i64 cannot hold, so it raises.
  if (a == INT64_MIN && b == -1) return raise(L, "i64 division overflow");
  pushI64(L, a / b);
  return 1;
}

int i64Mod(lua_State* L) {
  const int64_t b = readI64(L, 2);
  const int64_t a = readI64(L, 1);
  if (b == 0) return raise(L, "i64 modulo by zero");
  // The remainder follows C truncation, not Lua's floor modulo: i64(-7) % 3 gives -1, not 2.
  pushI64(L, b == -1 ? 0 : a % b);  // INT64_MIN % -1 traps in hardware
  return 1;
}

int i64Unm(lua_State* L) {
  // Negation wraps here as well: -INT64_MIN stays INT64_MIN.
  pushI64(L, fromBits(UINT64_C(0) - bits(readI64(L, 1))));
  return 1;
}

int i64Eq(lua_State* L) {
  const int64_t b = readI64(L, 2);
  const int64_t a = readI64(L, 1);
  lua_pushboolean(L, a == b);
  return 1;
}

int i64Lt(lua_State* L) {
  const int64_t b = readI64(L, 2);
  const int64_t a = readI64(L, 1);
  lua_pushboolean(L, a < b);
  return 1;
}

int u64ToString(lua_State* L) {
  // Twenty digits, a sign and the terminator fit; the length check still guards against
  // truncation.
  char text[32];
  const uint64_t v = *static_cast<uint64_t*>(luaL_checkudata(L, 1, kU64));
  const int n = std::snprintf(text, sizeof text, "%" PRIu64, v);
  // snprintf returns the untruncated length, so an n at or past the buffer size means the text was
  // cut.
  if (n <= 0 || n >= static_cast<int>(sizeof text)) return raise(L, "Failed to convert u64 to string");
  lua_pushlstring(L, text, static_cast<size_t>(n));
  return 1;
}

int i64ToString(lua_State* L) {
  char text[32];
  const int64_t v = *static_cast<int64_t*>(luaL_checkudata(L, 1, kI64));
  const int n = std::snprintf(text, sizeof text, "%" PRId64, v);
  if (n <= 0 || n >= static_cast<int>(sizeof text)) return raise(L, "Failed to convert i64 to string");
  lua_pushlstring(L, text, static_cast<size_t>(n));
  return 1;
}

int u64Hex(lua_State* L) {
  char text[32];
  const uint64_t v = *static_cast<uint64_t*>(luaL_checkudata(L, 1, kU64));
  const int n = std::snprintf(text, sizeof text, "%" PRIx64, v);
  if (n <= 0 || n >= static_cast<int>(sizeof text)) return raise(L, "Failed to print hex value of u64");
  lua_pushlstring(L, text, static_cast<size_t>(n));
  return 1;
}

int i64Hex(lua_State* L) {
  char text[32];
  const int64_t v = *static_cast<int64_t*>(luaL_checkudata(L, 1, kI64));
  // Printed through the unsigned bits, so i64(-1) gives "ffffffffffffffff".
  const int n = std::snprintf(text, sizeof text, "%" PRIx64, bits(v));
  if (n <= 0 || n >= static_cast<int>(sizeof text)) return raise(L, "Failed to print hex value of i64");
  lua_pushlstring(L, text, static_cast<size_t>(n));
  return 1;
}

// Gathers one type's metamethods and its hexstring method so both types share createMetatable.
struct TypeFunctions {
  const char* name;
  lua_CFunction toString, add, sub, mul, div, mod, unm, eq, lt, hex;
};

void createMetatable(lua_State* L, const TypeFunctions& t) {
  // luaL_newmetatable returns 0 when the name is already registered; the existing table is then
  // left as it is and only popped.
  if (luaL_newmetatable(L, t.name) != 0) {
    // No __le is set, so Lua 5.1 evaluates a <= b as not (b < a) through __lt.
    const luaL_Reg fields[] = {{"__tostring", t.toString}, {"__add", t.add}, {"__sub", t.sub},
                               {"__mul", t.mul},           {"__div", t.div}, {"__mod", t.mod},
                               {"__unm", t.unm},           {"__eq", t.eq},   {"__lt", t.lt}};
    for (const luaL_Reg& field : fields) {
      lua_pushcfunction(L, field.func);
      lua_setfield(L, -2, field.name);
    }
    // Methods live in an __index table, so a value answers v:hexstring() while operators go
    // through the metamethods.
    lua_newtable(L);
    lua_pushcfunction(L, t.hex);
    lua_setfield(L, -2, "hexstring");
    lua_setfield(L, -2, "__index");
  }
  // Pops the metatable on both paths, leaving the stack as it was.
  lua_pop(L, 1);
}

// The constructors stdint.u64 and stdint.i64; the null pair ends the list.
const luaL_Reg kLibrary[] = {{"u64", u64New}, {"i64", i64New}, {nullptr, nullptr}};

}  // namespace

int qvxlatorlua_openStdint(lua_State* L) {
  // Both metatables exist before the constructors are registered, since the push helpers look them
  // up by name.
  createMetatable(L,
                  {kU64, u64ToString, u64Add, u64Sub, u64Mul, u64Div, u64Mod, u64Unm, u64Eq, u64Lt, u64Hex});
  createMetatable(L,
                  {kI64, i64ToString, i64Add, i64Sub, i64Mul, i64Div, i64Mod, i64Unm, i64Eq, i64Lt, i64Hex});
  // luaL_register fills the global table stdint, creating it if absent, and leaves it on the stack
  // as the one result.
  luaL_register(L, "stdint", kLibrary);
  return 1;
}

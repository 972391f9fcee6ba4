/*
 * Tests the stdint Lua library's u64 and i64 types by evaluating one expression at a time and
 * comparing its tostring'd result, or its error message, with an expected string. evaluate builds
 * a fresh state for each expression, opens the library and runs a chunk that binds the locals u64
 * and i64 from the global stdint. Values covers parsing, conversion of doubles, wrapping
 * arithmetic and comparisons. ErrorsAreLuaErrors covers refused constructions and operations, and
 * the last test checks the metatable's field set.
 */
#include <gtest/gtest.h>

#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "xlator/LuaStdint.h"

namespace {

// ok turns false when the chunk fails to compile or raises; text then holds the error message
// instead of the result.
struct Outcome {
  bool ok;
  std::string text;
};

// Runs "return <expression>" in a fresh state with the library open; results are tostring'd.
Outcome evaluate(const std::string& expression) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  // The opener gets "stdint" as its only argument and its results are dropped; the chunk below
  // reads the global stdint, so it must exist after this call.
  lua_pushcfunction(L, qvxlatorlua_openStdint);
  lua_pushstring(L, "stdint");
  lua_call(L, 1, 0);
  const std::string chunk = "local u64, i64 = stdint.u64, stdint.i64\nreturn tostring(" + expression + ")";
  Outcome outcome{true, {}};
  // When loading fails, the call is skipped; in both failure cases the error message is left on
  // top of the stack, where the next line reads it.
  if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) outcome.ok = false;
  // lua_isstring also accepts numbers; successful results are already strings because the chunk
  // wraps them in tostring.
  outcome.text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
  lua_close(L);
  return outcome;
}

struct Case {
  const char* expression;
  const char* result;
};

// Worked cases: u64(-2.9) truncates toward zero to -2, then wraps to 2^64 - 2 =
// 18446744073709551614. 2^63 + 2^62 is exact in a double and gives 13835058055282163712. NaN and
// the out-of-range double both give 2^63. i64(2^63) wraps to the minimum. '0x10' parses as hex
// (16) and '-010' as octal (-8). u64(7) == 7 is false because a number is never equal to a u64.
// Division and modulo truncate toward zero, so -7 / 2 = -3 and -7 % 2 = -1. The minimum % -1 gives
// 0, while the minimum / -1 is an error.
TEST(Stdint, Values) {
  const Case cases[] = {
      {"u64('18446744073709551615')", "18446744073709551615"},
      {"u64('18446744073709551615'):hexstring()", "ffffffffffffffff"},
      {"u64('18446744073709551615') + 1", "0"},
      {"u64(-1)", "18446744073709551615"},
      {"i64(-1):hexstring()", "ffffffffffffffff"},
      {"u64(0):hexstring()", "0"},
      {"u64()", "0"},
      {"u64(1, 2)", "0"},
      {"i64()", "0"},
      // 2^64 - 1 as a literal is the double 2^64: out of range.
      {"u64(18446744073709551615)", "9223372036854775808"},
      {"u64(2^63 + 2^62)", "13835058055282163712"},
      {"u64(0/0)", "9223372036854775808"},
      {"u64(-2.9)", "18446744073709551614"},
      {"i64(-2.9)", "-2"},
      {"i64(2^63)", "-9223372036854775808"},
      {"i64('0x10')", "16"},
      {"i64('-010')", "-8"},
      {"u64(1) < u64('18446744073709551615')", "true"},
      {"i64(1) < i64(-1)", "false"},
      {"u64(2) <= u64(2)", "true"},
      {"u64(7) == 7", "false"},
      {"u64(7) == u64(7)", "true"},
      {"i64(-7) % i64(2)", "-1"},
      {"u64(7) / u64(2)", "3"},
      {"i64(-7) / 2", "-3"},
      {"1 + u64(1)", "2"},
      {"u64(0) - 1", "18446744073709551615"},
      {"-u64(1)", "18446744073709551615"},
      {"-i64('-9223372036854775808')", "-9223372036854775808"},
      {"i64('9223372036854775807') + 1", "-9223372036854775808"},
      {"u64('4294967296') * u64('4294967296')", "0"},
      {"i64('-9223372036854775808') % -1", "0"},
  };
  // Each case gets its own state, so no global or metatable change carries over to the next one;
  // EXPECT rather than ASSERT reports every failing case.
  for (const Case& c : cases) {
    const Outcome outcome = evaluate(c.expression);
    EXPECT_TRUE(outcome.ok) << c.expression << ": " << outcome.text;
    EXPECT_EQ(outcome.text, c.result) << c.expression;
  }
}

TEST(Stdint, ErrorsAreLuaErrors) {
  const Case cases[] = {
      {"u64('x1')", "Unable to parse a number out of \"x1\""},
      {"i64('')", "Unable to parse a number out of \"\""},
      {"u64(u64(1))", "u64 constructor arg must be a number or a string"},
      {"i64({})", "i64 constructor arg must be a number or a string"},
      {"u64(5) + i64(1)", "bad argument #2 to '?' (u64 expected, got userdata)"},
      {"i64(5) - u64(1)", "bad argument #2 to '?' (i64 expected, got userdata)"},
      {"u64(5) + '1'", "Can't get a u64 from argument"},
      {"'1' * i64(5)", "Can't get a i64 from argument"},
      {"u64(5) / 0", "u64 division by zero"},
      {"u64(5) % u64(0)", "u64 modulo by zero"},
      {"i64(5) / i64(0)", "i64 division by zero"},
      {"i64(5) % 0", "i64 modulo by zero"},
      {"i64('-9223372036854775808') / -1", "i64 division overflow"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = evaluate(c.expression);
    // Every expression here must raise, whether from a constructor, an operator metamethod or a
    // parse.
    EXPECT_FALSE(outcome.ok) << c.expression;
    // The auxiliary library's argument errors carry the caller's position; ours do not.
    const std::string text =
        outcome.text.starts_with("[string") ? outcome.text.substr(outcome.text.find(": ") + 2) : outcome.text;
    // The stripped text runs from just after the first ": ", which follows the chunk name and line
    // number.
    EXPECT_EQ(text, c.result) << c.expression;
  }
}

// The metatable of a u64 value must have exactly ten fields and must be the same table stored in
// the registry under "u64".
TEST(Stdint, MetatablesHaveExactlyTheListedFields) {
  const Outcome outcome = evaluate(
      "(function() local names = {} for k in pairs(getmetatable(u64(1))) do names[#names + 1] = k end "
      "table.sort(names) return table.concat(names, ',') .. '|' .. tostring(getmetatable(u64(1)) == "
      "debug.getregistry().u64) end)()");
  // The names are sorted and comma-joined, then followed by "|" and the result of the registry
  // identity check.
  EXPECT_EQ(outcome.text, "__add,__div,__eq,__index,__lt,__mod,__mul,__sub,__tostring,__unm|true");
}

}  // namespace

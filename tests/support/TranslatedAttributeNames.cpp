/*
 * Formats each identifier as eight upper-case hex digits and embeds every (hex, label) pair as a
 * Lua table literal in a chunk. The chunk runs in a fresh Lua state that has the standard
 * libraries and the translator's preloaded scripts. It requires the English and Japanese attribute
 * modules and collects each label whose entry is missing from either module, or whose two
 * shortNames differ. It then sorts the collected labels and joins them with spaces.
 */
#include "TranslatedAttributeNames.h"

#include <cstdio>
#include <memory>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "xlator/LuaTranslator.h"

namespace qvtest {

std::string attributesNotNamedInBothTables(const std::vector<std::pair<uint32_t, std::string>>& attributes) {
  std::string ids;
  for (const auto& [id, label] : attributes) {
    char key[16];
    std::snprintf(key, sizeof key, "%08X", id);
    ids += std::string("{'") + key + "', '" + label + "'},";
  }
  // lua_close runs through the unique_ptr on every return, including both error returns.
  std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), &lua_close);
  lua_State* L = state.get();
  luaL_openlibs(L);
  if (!qvxlatorlua_preloadScripts(L)) return "(the translator's scripts did not load)";
  const std::string chunk =
      "local ids = {" + ids +
      "}\n"
      "local eng, jpn = require 'Tarvix_attributes_eng', require 'Tarvix_attributes_jpn'\n"
      "local missing = {}\n"
      "for _, entry in ipairs(ids) do\n"
      "  local e, j = eng.getAttribute(entry[1]), jpn.getAttribute(entry[1])\n"
      "  if not e or not j or e.shortName ~= j.shortName then missing[#missing + 1] = entry[2] end\n"
      "end\n"
      "table.sort(missing)\n"
      "return table.concat(missing, ' ')";
  if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
    // After a failed load or call, the error message is on top of the stack.
    return std::string("(script failed: ") + lua_tostring(L, -1) + ")";
  }
  return lua_tostring(L, -1);
}

}  // namespace qvtest

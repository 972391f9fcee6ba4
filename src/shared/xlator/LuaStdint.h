// The "stdint" library of the translator's Lua state: u64 and i64 values as full userdata.
#pragma once

struct lua_State;

int qvxlatorlua_openStdint(lua_State* L);

// The native side of the translation scripts: the module "qvxlatorluautils" and the global
// qvmxl_unmapErrorCode, a closure over the translator's unmapping function (light userdata, may be
// null).
#pragma once

struct lua_State;

int qvxlatorlua_openUtils(lua_State* L);
int qvxlatorlua_unmapErrorCode(lua_State* L);

// The native side of the translation scripts: the module "qvxlatorluautils" and the global
// qvmxl_unmapErrorCode.
#pragma once

struct lua_State;

int qvxlatorlua_openUtils(lua_State* L);
int qvmxl_unmapErrorCode(lua_State* L);

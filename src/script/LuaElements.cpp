#include "script/LuaApis.h"

#include "script/LuaScriptHelpers.h"

void LuaElements::Open(lua_State *L)
{
    (void)L;
}

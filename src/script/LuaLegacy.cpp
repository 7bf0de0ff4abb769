#include "script/LuaApis.h"

#include "script/LuaScriptHelpers.h"

void LuaLegacy::Open(lua_State *L)
{
    lua_newtable(L);
}

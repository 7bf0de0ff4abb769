#include "script/LuaApis.h"

#include "script/LuaScriptHelpers.h"

void LuaSimulation::Open(lua_State *L)
{
    (void)L;
}

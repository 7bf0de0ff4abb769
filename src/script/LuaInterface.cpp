#include "script/LuaApis.h"

#include "script/LuaScriptHelpers.h"

void LuaInterface::Open(lua_State *L)
{
    (void)L;
}

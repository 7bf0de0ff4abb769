#include "script/LuaApis.h"

#include "script/LuaScriptHelpers.h"

void LuaGraphics::Open(lua_State *L)
{
    (void)L;
}

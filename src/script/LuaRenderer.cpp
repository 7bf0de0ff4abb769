#include "script/LuaApis.h"

#include "script/LuaScriptHelpers.h"

void LuaRenderer::Open(lua_State *L)
{
    (void)L;
}

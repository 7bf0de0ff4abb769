#include "script/LuaApis.h"

#include "script/LuaScriptHelpers.h"

void LuaPlatform::Open(lua_State *L)
{
    (void)L;
}

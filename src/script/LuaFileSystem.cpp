#include "script/LuaApis.h"

#include "script/LuaScriptHelpers.h"

void LuaFileSystem::Open(lua_State *L)
{
    (void)L;
}

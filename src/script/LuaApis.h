#pragma once
// The API tables, each opened once when the script state is created, in the order of the constructor.
struct lua_State;

namespace LuaSimulation
{
void Open(lua_State *L);
}
namespace LuaInterface
{
void Open(lua_State *L);
}
namespace LuaRenderer
{
void Open(lua_State *L);
}
namespace LuaElements
{
void Open(lua_State *L);
}
namespace LuaGraphics
{
void Open(lua_State *L);
}
namespace LuaFileSystem
{
void Open(lua_State *L);
}
namespace LuaPlatform
{
void Open(lua_State *L);
}
namespace LuaLegacy
{
// Leaves the legacy table on the stack.
void Open(lua_State *L);
}

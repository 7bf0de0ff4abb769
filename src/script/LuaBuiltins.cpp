#include "script/LuaBuiltins.h"

#include <cstring>
#include <lua.hpp>

#include "script/LuaCStack.h"
#include "script/LuaPatterns.h"

namespace LuaBuiltins
{
namespace
{
// tostring; upvalue 1 the engine's, which formats a value without a metamethod exactly as before.
int ToString(lua_State *L)
{
    luaL_checkany(L, 1);
    lua_settop(L, 1);
    // The engine ignores a __tostring of the strings' metatable.
    if (lua_type(L, 1) == LUA_TSTRING)
        return 1;
    if (!luaL_getmetafield(L, 1, "__tostring"))
    {
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_insert(L, 1);
        lua_call(L, 1, 1);
        return 1;
    }
    if (LuaCStack::Refuse())
        return luaL_error(L, "%s", LuaCStack::ErrorText);
    lua_insert(L, 1);
    const LuaCStack::Nested nested;
    // Every result, as the engine's tail call returns them.
    lua_call(L, 1, LUA_MULTRET);
    return lua_gettop(L);
}

// True for a value that is no function but has a function as its __call metamethod (read raw, as the
// engine reads it).
int Callable(lua_State *L)
{
    bool callable = false;
    if (lua_type(L, 1) != LUA_TFUNCTION && lua_getmetatable(L, 1))
    {
        lua_pushliteral(L, "__call");
        lua_rawget(L, -2);
        callable = lua_type(L, -1) == LUA_TFUNCTION;
    }
    lua_pushboolean(L, callable);
    return 1;
}

// Arguments: the engine's pcall, xpcall and select, and Callable; returns the replacements. Every path
// ends in a tail call of the engine's function, which therefore sees the script's own call site.
const char *const protectedCalls = R"lua(
local pcall, xpcall, select, callable = ...
local function call(f, ...)
    return f(...)
end
local function protected(...)
    if callable((...)) then
        return pcall(call, ...)
    end
    return pcall(...)
end
-- Without a second argument (or with one that is no function) the engine refuses before it calls.
local function handled(...)
    local f, handler = ...
    if select("#", ...) >= 2 and callable(f) then
        return xpcall(call, handler, f, select(3, ...))
    end
    return xpcall(...)
end
return protected, handled
)lua";
}

void Install(lua_State *L)
{
    const int top = lua_gettop(L);
    lua_getglobal(L, "tostring");
    lua_pushcclosure(L, ToString, 1);
    lua_setglobal(L, "tostring");

    if (luaL_loadbuffer(L, protectedCalls, std::strlen(protectedCalls), "=builtin"))
        lua_error(L);
    lua_getglobal(L, "pcall");
    lua_getglobal(L, "xpcall");
    lua_getglobal(L, "select");
    lua_pushcfunction(L, Callable);
    lua_call(L, 4, 2);
    lua_setglobal(L, "xpcall");
    lua_setglobal(L, "pcall");
    lua_settop(L, top);

    LuaPatterns::Install(L);
}
}

#include "script/LuaCStack.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <lua.hpp>
#include <pthread.h>

namespace LuaCStack
{
const char *const ErrorText = "C stack overflow";

namespace
{
// Between two runs of the count hook a script spends at most a few hundred KiB of C stack (200
// instructions, each level of a callback taking at least a few of them); raising the error and unwinding
// take a few KiB more. A small stack (a test's main thread) keeps three quarters for scripts.
constexpr size_t LargestReserve = size_t(16) << 20;

struct Bounds
{
    bool probed = false;
    uintptr_t low = 0;
    size_t reserve = 0;
};
// Per thread: each has a stack of its own (and a thread that runs no script never probes).
thread_local Bounds bounds;
thread_local int nesting = 0;

const Bounds &ThisThread()
{
    if (bounds.probed)
        return bounds;
    bounds.probed = true;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return bounds;
    void *address = nullptr;
    size_t size = 0;
    // The address is the lowest usable byte: the guard pages lie below it.
    if (pthread_attr_getstack(&attributes, &address, &size) == 0 && size > 0)
    {
        bounds.low = uintptr_t(address);
        bounds.reserve = std::min(size / 4, LargestReserve);
    }
    pthread_attr_destroy(&attributes);
    return bounds;
}

bool Spent()
{
    return Left() < Reserve();
}

// coroutine.resume: a refused resume answers as a failed one (false and the error), as for any error of
// the coroutine.
int Resume(lua_State *L)
{
    if (lua_type(L, 1) != LUA_TTHREAD)
        return luaL_typerror(L, 1, "coroutine");
    if (Refuse())
    {
        lua_pushboolean(L, 0);
        lua_pushstring(L, ErrorText);
        return 2;
    }
    const int arguments = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    const Nested nested;
    lua_call(L, arguments, LUA_MULTRET);
    return lua_gettop(L);
}

// The function coroutine.wrap returns: upvalue 1 the coroutine, 2 the engine's resume. An error of the
// coroutine is raised again in the caller, with the caller's position in front of a text.
int CallWrapped(lua_State *L)
{
    if (Refuse())
        return luaL_error(L, "%s", ErrorText);
    const int arguments = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_insert(L, 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 2);
    {
        const Nested nested;
        lua_call(L, arguments + 1, LUA_MULTRET);
    }
    if (lua_toboolean(L, 1))
        return lua_gettop(L) - 1;
    lua_settop(L, 2);
    if (lua_type(L, 2) == LUA_TSTRING)
    {
        luaL_where(L, 1);
        lua_insert(L, 2);
        lua_concat(L, 2);
    }
    return lua_error(L);
}

// coroutine.wrap: upvalue 1 the engine's create, 2 its resume.
int Wrap(lua_State *L)
{
    luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_settop(L, 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, 1, 1);
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_pushcclosure(L, CallWrapped, 2);
    return 1;
}
}

void Install(lua_State *L)
{
    lua_getglobal(L, "coroutine");
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        return;
    }
    const int table = lua_gettop(L);
    lua_getfield(L, table, "create");
    lua_getfield(L, table, "resume");
    lua_pushvalue(L, -1);
    lua_pushcclosure(L, Resume, 1);
    lua_setfield(L, table, "resume");
    lua_pushcclosure(L, Wrap, 2);
    lua_setfield(L, table, "wrap");
    lua_pop(L, 1);
}

void Check(lua_State *L)
{
    if (Spent())
        luaL_error(L, "%s", ErrorText);
}

size_t Left()
{
    const Bounds &stack = ThisThread();
    if (!stack.low)
        return std::numeric_limits<size_t>::max();
    const auto here = uintptr_t(__builtin_frame_address(0));
    return here > stack.low ? here - stack.low : 0;
}

size_t Reserve()
{
    return ThisThread().reserve;
}

int Nesting()
{
    return nesting;
}

bool Refuse()
{
    return nesting >= MaxNesting || Spent();
}

Nested::Nested()
{
    ++nesting;
}

Nested::~Nested()
{
    --nesting;
}
}

#include "script/LuaEvents.h"

#include <cstring>

#include "script/LuaMemoryLimit.h"
#include "script/LuaScriptHelpers.h"
#include "script/LuaScriptInterface.h"
#include "script/LuaTimeLimit.h"
#include "ui/Keys.h"

namespace LuaEvents
{
std::function<int()> ModifierState;

namespace
{
const char *const listKeys[] = {"stepfunctions", "keyfunctions", "mousefunctions"};

// Pushes the list, made and stored on first use.
void PushList(lua_State *L, List list)
{
    lua_getfield(L, LUA_REGISTRYINDEX, listKeys[list]);
    if (lua_istable(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, listKeys[list]);
}

// Removes entry `position` of the table at `table`, moving the later ones down.
void RemoveAt(lua_State *L, int table, int position)
{
    const int n = int(lua_objlen(L, table));
    for (int k = position; k < n; k++)
    {
        lua_rawgeti(L, table, k + 1);
        lua_rawseti(L, table, k);
    }
    lua_pushnil(L);
    lua_rawseti(L, table, n);
}

// The first entry of the table at `table` that is the value at `value`; 0 for none.
int FindEntry(lua_State *L, int table, int value)
{
    const int n = int(lua_objlen(L, table));
    for (int j = 1; j <= n; j++)
    {
        lua_rawgeti(L, table, j);
        const bool same = lua_rawequal(L, -1, value);
        lua_pop(L, 1);
        if (same)
            return j;
    }
    return 0;
}

// After a failed call with the error on the top: logs it; true when the run-time limit stopped the function
// itself (the bare time-out text, with no position of a called function in front of it) or the memory cap
// did (an allocation the function asked for was refused): such a function would fail the same way on every
// call. After a stop the functions after it get a full period of their own.
bool HandleFailure(lua_State *L)
{
    const String text = LuaErrorText(L);
    if (LuaTimeLimit::TakeStopped())
        LuaTimeLimit::Stamp();
    if (auto *host = LuaScriptInterface::FromState(L))
        host->Log(CommandInterface::ScriptLogError, text);
    return text == String(LuaTimeLimit::NotResponding) || text == String(LuaMemoryLimit::ErrorText);
}

template <List list>
int RegisterFunction(lua_State *L)
{
    Register(L, list, 1);
    return 0;
}

template <List list>
int UnregisterFunction(lua_State *L)
{
    Unregister(L, list, 1);
    return 0;
}

// Calls the functions of a key or mouse list with the `count` arguments on the stack's top, which it
// removes; returns the continue flag.
bool Dispatch(lua_State *L, List list, int count)
{
    const int arguments = lua_gettop(L) - count + 1;
    LuaTimeLimit::Stamp();
    PushList(L, list);
    const int table = lua_gettop(L);
    bool keepGoing = true;
    int n = int(lua_objlen(L, table));
    for (int i = 1; i <= n && keepGoing; i++)
    {
        lua_rawgeti(L, table, i);
        for (int k = 0; k < count; k++)
            lua_pushvalue(L, arguments + k);
        if (lua_pcall(L, count, 1, 0))
        {
            if (HandleFailure(L))
            {
                LuaTimeLimit::Stamp();
                RemoveAt(L, table, i);
                i--;
            }
        }
        else if (!lua_isnil(L, -1))
            keepGoing = lua_toboolean(L, -1);
        lua_pop(L, 1);
        n = int(lua_objlen(L, table));
    }
    lua_settop(L, arguments - 1);
    return keepGoing;
}
}

void Register(lua_State *L, List list, int index)
{
    if (!lua_isfunction(L, index))
        return;
    index = index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
    PushList(L, list);
    lua_pushvalue(L, index);
    lua_rawseti(L, -2, int(lua_objlen(L, -2)) + 1);
    lua_pop(L, 1);
}

void Unregister(lua_State *L, List list, int index)
{
    if (!lua_isfunction(L, index))
        return;
    index = index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
    PushList(L, list);
    const int table = lua_gettop(L);
    const int n = int(lua_objlen(L, table));
    int kept = 0;
    for (int k = 1; k <= n; k++)
    {
        lua_rawgeti(L, table, k);
        if (lua_equal(L, -1, index))
            lua_pop(L, 1);
        else
            lua_rawseti(L, table, ++kept);
    }
    for (int k = kept + 1; k <= n; k++)
    {
        lua_pushnil(L);
        lua_rawseti(L, table, k);
    }
    lua_pop(L, 1);
}

const luaL_Reg LegacyFunctions[] = {
    {"register_step", RegisterFunction<StepFunctions>},
    {"unregister_step", UnregisterFunction<StepFunctions>},
    {"register_keypress", RegisterFunction<KeyFunctions>},
    {"register_keyevent", RegisterFunction<KeyFunctions>},
    {"unregister_keypress", UnregisterFunction<KeyFunctions>},
    {"unregister_keyevent", UnregisterFunction<KeyFunctions>},
    {"register_mouseclick", RegisterFunction<MouseFunctions>},
    {"register_mouseevent", RegisterFunction<MouseFunctions>},
    {"unregister_mouseclick", UnregisterFunction<MouseFunctions>},
    {"unregister_mouseevent", UnregisterFunction<MouseFunctions>},
    {nullptr, nullptr},
};

bool MouseDispatch(lua_State *L, int x, int y, int button, int event, int wheel)
{
    for (int value : {x, y, button, event, wheel})
        lua_pushinteger(L, value);
    return Dispatch(L, MouseFunctions, 5);
}

bool KeyDispatch(lua_State *L, int key, int character, int modifiers, int event)
{
    const bool ctrl = modifiers & ui::ModCtrl;
    const char byte = char((ctrl && (character < 32 || character > 126) && key < 256) ? key : character);
    lua_pushlstring(L, &byte, 1);
    for (int value : {key, modifiers, event})
        lua_pushinteger(L, value);
    const bool keepGoing = Dispatch(L, KeyFunctions, 4);
    auto *host = LuaScriptInterface::FromState(L);
    return keepGoing && (!host || host->shortcuts);
}

void StepDispatch(lua_State *L)
{
    LuaTimeLimit::Stamp();
    const int top = lua_gettop(L);
    PushList(L, StepFunctions);
    const int table = lua_gettop(L);
    // Every function registered when the frame's dispatch starts runs once, even when one before it removes
    // itself (which moves the later ones down); one removed before its turn does not run.
    lua_newtable(L);
    const int snapshot = lua_gettop(L);
    const int count = int(lua_objlen(L, table));
    for (int k = 1; k <= count; k++)
    {
        lua_rawgeti(L, table, k);
        lua_rawseti(L, snapshot, k);
    }
    for (int k = 1; k <= count; k++)
    {
        lua_rawgeti(L, snapshot, k);
        const int function = lua_gettop(L);
        if (!FindEntry(L, table, function))
        {
            lua_pop(L, 1);
            continue;
        }
        if (lua_pcall(L, 0, 0, 0))
        {
            if (HandleFailure(L))
            {
                LuaTimeLimit::Stamp();
                // The function may have moved meanwhile: remove the entry that holds it now.
                lua_rawgeti(L, snapshot, k);
                if (const int position = FindEntry(L, table, lua_gettop(L)))
                    RemoveAt(L, table, position);
                lua_pop(L, 1);
            }
            lua_pop(L, 1);
        }
    }
    lua_settop(L, top);
}
}

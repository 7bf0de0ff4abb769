#include "script/LuaTimeLimit.h"

#include <cstdint>
#include <lua.hpp>

#include "core/Platform.h"
#include "script/LuaBuiltins.h"
#include "script/LuaCStack.h"
#include "ui/ConfirmPrompt.h"
#include "ui/Engine.h"

namespace LuaTimeLimit
{
const char *const NotResponding = "Error: Script not responding";

namespace
{
int stamp = 0;
bool stampSet = false;
bool prompting = false;
bool stopped = false;
// After "Stop", until the stamp moves on, the hook runs at every instruction and raises the error again
// without asking: a script that catches it with pcall and loops on is unwound all the same, as the
// error comes back at its first instruction after the pcall.
bool unwinding = false;
int stoppedAt = 0;
lua_State *hooked = nullptr;
std::function<int()> clockSeam;
std::function<bool()> promptSeam;

// a - b in 32 bits: the clock wraps after about 24.8 days.
int Difference(int a, int b)
{
    return int(int32_t(uint32_t(a) - uint32_t(b)));
}

int EffectiveStamp()
{
    // The engine's tick is 0 until its first tick.
    const int tick = ui::Engine::Instance().LastTick();
    if (!stampSet || (tick && Difference(tick, stamp) > 0))
        return tick;
    return stamp;
}

bool AskToStop()
{
    if (promptSeam)
        return promptSeam();
    const bool stop = ConfirmPrompt::Blocking("Script not responding",
                                              "The Lua script may have stopped responding. There might be an "
                                              "infinite loop. Press \"Stop\" to stop it",
                                              "Stop");
    // Without a main loop, or when the program is ending, nobody can answer: the script must not go on.
    return stop || !ui::Engine::Instance().Running();
}

// The position in front is that of the caller of the Lua function that was running: the hook runs in that
// function, a built-in that checks runs one level below it.
[[noreturn]] void RaiseNotResponding(lua_State *L)
{
    lua_Debug ar;
    int level = 1;
    if (lua_getstack(L, 0, &ar) && lua_getinfo(L, "S", &ar) && ar.what[0] == 'C')
        level = 2;
    luaL_where(L, level);
    lua_pushstring(L, NotResponding);
    lua_concat(L, 2);
    lua_error(L);
    __builtin_unreachable();
}

void Hook(lua_State *L, lua_Debug *ar);

void SetHookCount(int count)
{
    if (hooked)
        lua_sethook(hooked, Hook, LUA_MASKCOUNT, count);
}

void EndUnwinding()
{
    if (!unwinding)
        return;
    unwinding = false;
    SetHookCount(HookInstructions);
}

void Hook(lua_State *L, lua_Debug *ar)
{
    if (ar->event != LUA_HOOKCOUNT)
        return;
    // The hook is what runs in every script, however it nests: the one place that sees every recursion.
    LuaCStack::Check(L);
    Check(L);
}

int IgnoreJitOn(lua_State *)
{
    return 0;
}
}

void Check(lua_State *L)
{
    if (prompting)
        return;
    const int from = EffectiveStamp();
    if (unwinding)
    {
        if (from == stoppedAt)
            RaiseNotResponding(L);
        EndUnwinding();
    }
    if (Difference(Now(), from) <= LimitMilliseconds)
        return;
    // Scripts that run while the prompt is up (none should: the game screen is not on top) must not open
    // a second one.
    prompting = true;
    bool stop = true;
    try
    {
        stop = AskToStop();
    }
    catch (...)
    {
        // No C++ exception may cross the script's frames; a prompt that cannot be shown stops the script.
    }
    prompting = false;
    if (stop)
    {
        stopped = unwinding = true;
        // The prompt ran the main loop, whose ticks moved the engine's stamp: the stop holds from here.
        stoppedAt = EffectiveStamp();
        SetHookCount(1);
        RaiseNotResponding(L);
    }
    Stamp();
}

void Install(lua_State *L)
{
    luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    lua_getglobal(L, "jit");
    if (lua_istable(L, -1))
    {
        lua_pushcfunction(L, IgnoreJitOn);
        lua_setfield(L, -2, "on");
    }
    lua_pop(L, 1);
    LuaBuiltins::Install(L);
    hooked = L;
    unwinding = stopped = false;
    lua_sethook(L, Hook, LUA_MASKCOUNT, HookInstructions);
}

void Uninstall(lua_State *L)
{
    if (hooked == L)
        hooked = nullptr;
}

void Stamp()
{
    stamp = Now();
    stampSet = true;
    EndUnwinding();
}

int Now()
{
    return clockSeam ? clockSeam() : Platform::MonotonicMilliseconds();
}

bool TakeStopped()
{
    const bool was = stopped;
    stopped = false;
    return was;
}

void SetClock(std::function<int()> clock)
{
    clockSeam = std::move(clock);
}

void SetPrompt(std::function<bool()> answer)
{
    promptSeam = std::move(answer);
}
}

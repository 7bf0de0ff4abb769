#include "script/LuaTimeLimit.h"

#include <cstdint>
#include <lua.hpp>

#include "Platform.h"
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

void Hook(lua_State *L, lua_Debug *ar)
{
    if (ar->event != LUA_HOOKCOUNT || prompting)
        return;
    if (Difference(Now(), EffectiveStamp()) <= LimitMilliseconds)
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
        stopped = true;
        luaL_error(L, "%s", NotResponding);
    }
    Stamp();
}

int IgnoreJitOn(lua_State *)
{
    return 0;
}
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
    lua_sethook(L, Hook, LUA_MASKCOUNT, HookInstructions);
}

void Stamp()
{
    stamp = Now();
    stampSet = true;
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

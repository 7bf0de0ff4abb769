#pragma once
// The run-time limit of every script: a count hook that, once a script has run for more than 3000 ms past
// the script time stamp, asks the user whether to stop it. The stamp is the later of the engine's last
// tick and the last Stamp() (event dispatch, console lines, a cancelled prompt).
//
// LuaJIT runs no hook inside compiled traces, so a hot loop compiled by the JIT would never be stopped:
// Install turns the JIT compiler off for the state (the interpreter calls the hook), and the scripts'
// jit.on does nothing. Nor does it run the hook inside its own built-ins, some of which a script can make
// loop (or crash) without a bytecode: Install replaces those too (script/LuaBuiltins.h). Main thread only.
#include <functional>

struct lua_State;

namespace LuaTimeLimit
{
// The error a stopped script is unwound with; the position of the calling Lua function, if any, stands in
// front of it.
extern const char *const NotResponding;
constexpr int LimitMilliseconds = 3000;
constexpr int HookInstructions = 200;

// Turns the JIT off, replaces the run-away built-ins and installs the count hook on the state; Uninstall
// forgets the state before it is closed.
void Install(lua_State *L);
void Uninstall(lua_State *L);
// What the count hook does, for C code that runs long without a bytecode (the pattern matcher): past the
// limit it asks the user, and on "Stop" raises NotResponding in the script, so it must be called where a
// script error may unwind. Cheap enough for every few thousand steps, not for every one.
void Check(lua_State *L);
// Sets the script time stamp to the current time.
void Stamp();
// The clock the limit reads.
int Now();
// True once after the user stopped a script through the prompt (the flag is cleared by reading it). The
// caller that finds it set gives the next script a full period with Stamp().
bool TakeStopped();

// Seams for headless runs. An empty clock restores the monotonic clock; an empty answer restores the
// blocking prompt ("Script not responding"). The answer returns true for "Stop".
void SetClock(std::function<int()> clock);
void SetPrompt(std::function<bool()> answer);
}

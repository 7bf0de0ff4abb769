#pragma once
// Scripts must not overflow the program's C stack. LuaJIT bounds each coroutine's own Lua stack, but a C
// function that calls back into scripts (string.gsub with a function, a sort's comparison) spends C stack
// on every level of that, and resumes nest without any bound, each coroutine bringing a Lua stack of its
// own. Three things keep the C stack in bounds:
// - the program runs its scripts on a stack deep enough for LuaJIT's own "stack overflow" to come first in
//   any one coroutine (ProgramStackSize: the gsub recursion needs about 70 MiB before LuaJIT stops it);
// - the coroutine functions the scripts see (and tostring, script/LuaBuiltins.h) count the calls nested
//   on the thread and refuse one past MaxNesting, as the reference interpreter refuses C calls past 200;
// - those functions, and the run-time limit's count hook, refuse once less than the reserve is left of
//   the thread's stack, whatever mix of nesting brought it there.
// Every refusal is the script error "C stack overflow". Main thread only, as every script.
#include <cstddef>

struct lua_State;

namespace LuaCStack
{
extern const char *const ErrorText;
constexpr int MaxNesting = 200;
constexpr size_t ProgramStackSize = size_t(256) << 20;

// Replaces coroutine.resume and coroutine.wrap in the state's coroutine table with the counting ones.
void Install(lua_State *L);
// Raises the error when the thread's stack is nearly spent.
void Check(lua_State *L);
// The bytes left of this thread's stack below the caller, and the part of the stack held back from
// scripts; a thread whose stack cannot be found is never refused.
size_t Left();
size_t Reserve();
// The calls of the counting functions nested on this thread.
int Nesting();
// True when one more nested call of a counting function must be refused: MaxNesting of them run, or the
// thread's stack is nearly spent.
bool Refuse();
// One nested call of a counting function, counted for the object's life (the engine's errors unwind
// through the C frames as exceptions do, so the count comes down with them).
class Nested
{
public:
    Nested();
    ~Nested();
    Nested(const Nested &) = delete;
    Nested &operator=(const Nested &) = delete;
};
}

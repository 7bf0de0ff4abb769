#pragma once
// Built-ins of the engine that a script can make run away where the run-time limit never looks. The
// count hook runs only between bytecodes, and some of the engine's own functions call what they are given
// without running one:
// - tostring tail-calls a __tostring metamethod, so tostring as its own metamethod (directly, or reached
//   through string.format's "%s", __index, __call, __concat, __eq, __lt, __le, __len...) loops inside
//   the engine for ever;
// - pcall and xpcall shift a callable object's __call metamethod in front of the arguments without
//   checking the stack, so __call = pcall (or xpcall) writes past the end of the stack and crashes.
// Install replaces them in the state: tostring by a C function of the same results that calls the
// metamethod as a nested call, counted and refused past LuaCStack's bound ("C stack overflow"); pcall and
// xpcall by Lua functions that hand a callable object to the engine's ones behind a Lua call, which the
// engine checks (the chain then ends in "stack overflow", and the count hook sees its bytecodes). Both
// stay tail calls of the engine's functions, so results, argument errors, error positions and yields
// across pcall are those of the engine. The string library's pattern functions, whose backtracking runs
// inside one built-in, are replaced by matchers that ask the run-time limit (script/LuaPatterns.h).
// Main thread only.
struct lua_State;

namespace LuaBuiltins
{
void Install(lua_State *L);
}

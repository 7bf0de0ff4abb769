#pragma once
// The string library's pattern functions, matched by the program instead of the engine. The engine's
// matcher backtracks inside one C call, where the run-time limit's count hook never runs: a pattern such as
// string.rep("a-", 6) .. "b" against a few thousand letters runs for ages out of the limit's reach. These
// match the same language with the same results and errors, and ask the run-time limit every so many
// steps (LuaTimeLimit::Check). Recursion is bounded as the engine bounds it ("pattern too complex"), so a
// long subject or pattern never spends more than a small part of the C stack. Main thread only.
struct lua_State;

namespace LuaPatterns
{
// Replaces find, match, gmatch and gsub in the state's string table (which is also the strings' methods).
void Install(lua_State *L);
}

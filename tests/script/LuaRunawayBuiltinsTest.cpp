// Scripts that run away inside the engine's own built-ins, where the count hook never runs: each ends in a
// script error well within the run-time limit, wherever it runs, and the host goes on. The replaced
// built-ins answer as the engine's own do.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "LuaHostFixture.h"
#include "LuaRunawaySupport.h"
#include "script/LuaTimeLimit.h"

namespace
{
using runawaytest::Allowed;
using runawaytest::EndsWith;
using runawaytest::HangGuard;
using runawaytest::Results;

// The host on the real clock, so that "within the limit" means wall time; the prompt stays the fixture's
// counting one (none of these lines may come to it).
class LuaRunawayTest : public scripttest::HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        LuaTimeLimit::SetClock(nullptr);
        LuaTimeLimit::Stamp();
        lua_pushvalue(L, lua->legacyTableIndex);
        lua_setglobal(L, "sbx");
    }
};

struct Runaway
{
    const char *what;
    const char *line;
    // The end of the error the line stops with.
    const char *error;
};

// Each metamethod with a built-in as its own metamethod. Before, the tostring rows looped inside the
// engine for ever (no bytecode runs, so the count hook never did) and the pcall and xpcall rows wrote past
// the engine's stack and crashed. The innermost pcall catches the overflow of its chain: those rows raise
// what it caught, so that every row ends in an error the script sees.
const Runaway runaways[] = {
    {"__tostring", "local t = setmetatable({}, {__tostring = tostring}) s = tostring(t)", "C stack overflow"},
    {"string.format", "local t = setmetatable({}, {__tostring = tostring}) s = string.format('%s', t)",
     "C stack overflow"},
    {"__index", "local t = setmetatable({}, {__index = tostring, __tostring = tostring}) s = t.x",
     "C stack overflow"},
    {"__newindex", "local t = setmetatable({}, {__newindex = tostring, __tostring = tostring}) t.x = 1",
     "C stack overflow"},
    {"__call", "local t = setmetatable({}, {__call = tostring, __tostring = tostring}) t()", "C stack overflow"},
    {"__concat", "local t = setmetatable({}, {__concat = tostring, __tostring = tostring}) s = t .. ''",
     "C stack overflow"},
    {"__eq", "local m = {__eq = tostring, __tostring = tostring} s = setmetatable({}, m) == setmetatable({}, m)",
     "C stack overflow"},
    {"__lt", "local m = {__lt = tostring, __tostring = tostring} s = setmetatable({}, m) < setmetatable({}, m)",
     "C stack overflow"},
    {"__le", "local m = {__le = tostring, __tostring = tostring} s = setmetatable({}, m) <= setmetatable({}, m)",
     "C stack overflow"},
    {"__len",
     "local u = newproxy(true) getmetatable(u).__len = tostring getmetatable(u).__tostring = tostring s = #u",
     "C stack overflow"},
    {"callable __tostring",
     "local u = setmetatable({}, {}) getmetatable(u).__call = tostring getmetatable(u).__tostring = u "
     "s = tostring(u)",
     "C stack overflow"},
    {"pcall(tostring)", "local t = setmetatable({}, {__tostring = tostring}) error(select(2, pcall(tostring, t)), 0)",
     "C stack overflow"},
    {"coroutine.wrap(tostring)", "s = coroutine.wrap(tostring)(setmetatable({}, {__tostring = tostring}))",
     "C stack overflow"},
    {"coroutine.resume(tostring)",
     "error(select(2, coroutine.resume(coroutine.create(tostring), setmetatable({}, {__tostring = tostring}))), 0)",
     "C stack overflow"},
    {"__call = pcall", "local t = setmetatable({}, {__call = pcall}) error(select(-1, t()), 0)", "stack overflow"},
    {"debug.setmetatable(0, {__call = pcall})", "debug.setmetatable(0, {__call = pcall}) local r = {(0)()} "
     "debug.setmetatable(0, nil) error(r[#r], 0)", "stack overflow"},
    {"__call = xpcall",
     "local t = setmetatable({}, {__call = xpcall}) local h = {} for i = 1, 200 do h[i] = tostring end "
     "error(select(-1, t(unpack(h))), 0)",
     "(function expected, got no value)"},
};
}

TEST_F(LuaRunawayTest, EachRunawayEndsInAnErrorWithinTheLimitWhereverItRuns)
{
    using Clock = std::chrono::steady_clock;
    for (const Runaway &c : runaways)
    {
        SCOPED_TRACE(c.what);
        const HangGuard guard(c.line, std::chrono::seconds(20));
        // A console line.
        auto start = Clock::now();
        const String shown = Run(c.line, LUA_ERRRUN);
        EXPECT_LT(Clock::now() - start, Allowed);
        EXPECT_TRUE(EndsWith(shown, c.error)) << shown.ToUtf8();
        EXPECT_EQ(Run("1 + 1"), String("2"));

        // A step function: its error is logged each frame it runs, and the next console line runs.
        ASSERT_EQ(Do((std::string("step = function() ") + c.line + " end sbx.register_step(step)").c_str()), "");
        start = Clock::now();
        lua->OnTick();
        EXPECT_LT(Clock::now() - start, Allowed);
        EXPECT_TRUE(EndsWith(LastLog(), c.error)) << LastLog().ToUtf8();
        ASSERT_EQ(Do("sbx.unregister_step(step)"), "");
        EXPECT_EQ(Run("2 + 2"), String("4"));

        // autorun.lua at the start.
        std::ofstream("autorun.lua", std::ios::trunc) << c.line << "\n";
        start = Clock::now();
        lua->Init();
        EXPECT_LT(Clock::now() - start, Allowed);
        EXPECT_TRUE(EndsWith(LastLog(), c.error)) << LastLog().ToUtf8();
        EXPECT_EQ(Run("3 + 3"), String("6"));
    }
    // Nothing came to the "not responding" prompt: the engine's own errors stopped every row.
    EXPECT_EQ(prompts, 0);
}

TEST_F(LuaRunawayTest, EndlessLoopsStillComeToThePromptAfterTheReplacedBuiltins)
{
    // Bytecode between the replaced built-ins keeps them in reach of the count hook: these run until the
    // limit, and stop there.
    LuaTimeLimit::SetClock([this] { return clockBase + (clockOffset += 50); });
    const char *const lines[] = {
        "while true do pcall(tostring, 1) end",
        "local t = setmetatable({}, {__tostring = function(self) return tostring(self) end}) "
        "while true do pcall(tostring, t) end",
        "local t = setmetatable({}, {__call = function(self) return pcall(self) end}) while true do t() end",
    };
    for (const char *line : lines)
    {
        SCOPED_TRACE(line);
        const HangGuard guard(line, std::chrono::seconds(20));
        prompts = 0;
        const String shown = Run(line, LUA_ERRRUN);
        EXPECT_NE(shown.find(String(LuaTimeLimit::NotResponding)), String::npos) << shown.ToUtf8();
        EXPECT_EQ(prompts, 1);
        EXPECT_EQ(Run("1"), String("1"));
    }
}

TEST_F(LuaRunawayTest, ReplacedBuiltinsAnswerAsTheEnginesOwn)
{
    lua_State *reference = luaL_newstate();
    ASSERT_NE(reference, nullptr);
    luaL_openlibs(reference);
    const char *const cases[] = {
        "return tostring(nil), tostring(true), tostring(12), tostring(1.5), tostring(-0), tostring(1e300 * 10), "
        "tostring('text'), tostring(select):match('^function: builtin#%d+$') ~= nil",
        // The metamethod's results are all returned; the argument after the first is dropped.
        "return tostring(setmetatable({}, {__tostring = function(t, extra) return 'shown', extra, 3 end}), 'x')",
        "return select('#', tostring(setmetatable({}, {__tostring = function() end})))",
        "return tostring(setmetatable({}, {__tostring = setmetatable({}, {__call = function(f, t) return 'c' end})}))",
        // The strings' metatable is not asked; a numbers' one is.
        "local m = getmetatable('') m.__tostring = function() return 'no' end local r = tostring('yes') "
        "m.__tostring = nil return r",
        "debug.setmetatable(0, {__tostring = function(n) return 'n' .. n end}) local r = tostring(5) "
        "debug.setmetatable(0, nil) return r",
        "return tostring(setmetatable({}, {__tostring = 5}))",
        "return tostring(setmetatable({}, {__tostring = function() error('inside') end}))",
        "return tostring()",
        "local f = tostring return f()",
        "return pcall(tostring)",
        "return pcall()",
        "local f = pcall return f()",
        "return pcall(5)",
        "return pcall(error, 'e', 0)",
        "return pcall(error, 'e', 2)",
        "return pcall(setmetatable({}, {__call = function(self, a, b) return a + b end}), 2, 3)",
        "return pcall(setmetatable({}, {__call = 5}))",
        "return pcall(setmetatable({}, {__call = function() error('level', 2) end}))",
        "return xpcall(print)",
        "return xpcall(error, 5)",
        "return xpcall(setmetatable({}, {__call = print}))",
        "return xpcall(setmetatable({}, {__call = function(self, a) error(a, 0) end}), function(m) return 'h ' .. m "
        "end, 'x')",
        "return xpcall(function(...) return select('#', ...) end, print, 1, nil, 3)",
        "return xpcall(error, function(m) return 'h ' .. tostring(m) end)",
        // A yield across them still reaches the coroutine's resumer.
        "local co = coroutine.wrap(function() local ok, v = pcall(coroutine.yield, 'out') return ok, v end) "
        "return co(), co('in')",
        "local co = coroutine.wrap(function() return xpcall(coroutine.yield, print, 'out') end) return co(), co('in')",
        "local t = setmetatable({}, {__call = function(self, v) return coroutine.yield(v) end}) "
        "local co = coroutine.wrap(function() return pcall(t, 'out') end) return co(), co('in')",
        // Nesting well inside the bound is allowed.
        "local function node(d) return setmetatable({}, {__tostring = function() return d == 0 and 'leaf' or "
        "'(' .. tostring(node(d - 1)) .. ')' end}) end return #tostring(node(150))",
    };
    for (const char *code : cases)
    {
        SCOPED_TRACE(code);
        const std::vector<std::string> expected = Results(reference, code);
        EXPECT_EQ(Results(L, code), expected);
    }
    lua_close(reference);
}

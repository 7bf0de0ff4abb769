#include <gtest/gtest.h>

#include <fstream>

#include "LuaHostFixture.h"
#include "sim/ElementIds.h"
#include "sim/Simulation.h"

namespace
{
using LuaHostTest = scripttest::HostFixture;
}

TEST_F(LuaHostTest, ConsoleLinesGiveTheirValues)
{
    EXPECT_EQ(Run("1+1"), String("2"));
    EXPECT_EQ(Run("1, 'a', nil"), String("1, a, nil"));
    EXPECT_EQ(Run("x = 5"), String());
    EXPECT_EQ(Run("x"), String("5"));
    EXPECT_EQ(Run(""), String());
    EXPECT_EQ(Run("for i = 1, 3 do", -1), String("..."));
    EXPECT_EQ(Run("end"), String());
    EXPECT_EQ(Run("type(require('socket').gettime), type(bit.band)"), String("function, function"));
}

TEST_F(LuaHostTest, ConsoleKeepsAnUnfinishedCommandUntilItLoadsOrFails)
{
    // An assignment with nothing after its equals sign waits for the rest.
    EXPECT_EQ(Run("y =", -1), String("..."));
    EXPECT_EQ(Run("7"), String());
    EXPECT_EQ(Run("y"), String("7"));
    // Any other load error forgets the pending text with it.
    EXPECT_EQ(Run("z = {", -1), String("..."));
    const String error = Run(")", -1);
    EXPECT_NE(error.find(String("unexpected symbol")), String::npos) << error.ToUtf8();
    EXPECT_EQ(Run("z"), String("nil"));
    // A "!" line leaves the pending Lua text alone.
    EXPECT_EQ(Run("w = (", -1), String("..."));
    EXPECT_EQ(Run("!anything", -1), String("No interpreter"));
    EXPECT_EQ(Run("3)"), String());
    EXPECT_EQ(Run("w"), String("3"));
}

TEST_F(LuaHostTest, ConsoleShowsErrorsAndAnyValue)
{
    struct Case
    {
        const char *line;
        int status;
        const char *starts;
    } cases[] = {
        // Tried with "return " first, error is a tail call: no position.
        {"error('boom')", LUA_ERRRUN, "boom"},
        {"local x = 1; error('boom')", LUA_ERRRUN, "console:1: boom"},
        {"error({})", LUA_ERRRUN, "table: 0x"},
        {"error()", LUA_ERRRUN, "nil"},
        {"print", 0, "function: "},
        {"true, false", 0, "true, false"},
        // The chunk's length is the UTF-8 text's, not its character count.
        {"'\xC3\xA9t\xC3\xA9'", 0, "\xC3\xA9t\xC3\xA9"},
    };
    for (const Case &c : cases)
    {
        const ByteString result = Run(c.line, c.status).ToUtf8();
        EXPECT_EQ(result.rfind(c.starts, 0), 0u) << c.line << " gave " << result;
    }
}

TEST_F(LuaHostTest, ConsoleEvaluationLeavesTheStackAsItFoundIt)
{
    const int top = lua_gettop(L);
    Run("1, 2, 3");
    Run("error('x')", LUA_ERRRUN);
    Run("(", -1);
    Run(")", -1);
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(LuaHostTest, AutorunRunsOnceAndLogsItsOutcome)
{
    // Without the file nothing is logged.
    const size_t before = model->GetLog().size();
    lua->Init();
    EXPECT_EQ(model->GetLog().size(), before);

    std::ofstream("autorun.lua") << "autorunValue = 41 + 1\n";
    lua->Init();
    EXPECT_EQ(LastLog(), String("Loaded autorun.lua"));
    EXPECT_EQ(Number("autorunValue"), 42);

    std::ofstream("autorun.lua") << "error('autorun failed')\n";
    lua->Init();
    EXPECT_NE(LastLog().find(String("autorun failed")), String::npos);

    std::ofstream("autorun.lua") << "this is not lua\n";
    lua->Init();
    EXPECT_NE(LastLog().find(String("autorun.lua:1:")), String::npos) << LastLog().ToUtf8();
}

TEST_F(LuaHostTest, PanicBecomesAnExceptionWithTheErrorText)
{
    const lua_CFunction panic = lua_atpanic(L, nullptr);
    lua_atpanic(L, panic);
    lua_pushstring(L, "out of everything");
    try
    {
        panic(L);
        ADD_FAILURE() << "the panic function returned";
    }
    catch (const std::runtime_error &error)
    {
        EXPECT_STREQ(error.what(), "Unprotected lua panic: out of everything");
    }
    lua_pop(L, 1);
}

TEST_F(LuaHostTest, TheContextIsTheLiveInterface)
{
    EXPECT_EQ(LuaScriptInterface::Current(), lua.get());
    EXPECT_EQ(LuaScriptInterface::FromState(L), lua.get());
    EXPECT_EQ(lua->Sim(), model->GetSimulation());
    lua.reset();
    EXPECT_EQ(LuaScriptInterface::Current(), nullptr);
    // The field no longer refers to the host's element functions.
    EXPECT_EQ(model->GetSimulation()->scripts, nullptr);
}

TEST_F(LuaHostTest, FinalizersRunningAtTheCloseStillReachTheHost)
{
    ASSERT_EQ(Do("local p = newproxy(true)\n"
                 "getmetatable(p).__gc = function() elements.property(elements.DEFAULT_PT_DUST, 'Weight', 3) end\n"
                 "keep = p"),
              "");
    Simulation *sim = model->GetSimulation();
    lua.reset();
    EXPECT_EQ(sim->elements[PT_DUST].Weight, 3);
}

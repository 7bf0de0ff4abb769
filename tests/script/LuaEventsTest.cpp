#include <gtest/gtest.h>

#include "LuaHostFixture.h"
#include "script/LuaElements.h"
#include "script/LuaEvents.h"
#include "rendering/Renderer.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"

namespace
{
class LuaEventsTest : public scripttest::HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // The legacy table registers these; here they stand in a table of their own.
        luaL_register(L, "ev", LuaEvents::LegacyFunctions);
        lua_pop(L, 1);
        ASSERT_EQ(Do("seen = {}\n"
                     "function record(...) seen[#seen + 1] = table.concat({...}, ' ') end\n"),
                  "");
    }
    // What the functions saw since the last call, one entry per call, joined by "|".
    std::string Seen()
    {
        lua_getglobal(L, "seen");
        std::string joined;
        const int n = int(lua_objlen(L, -1));
        for (int k = 1; k <= n; k++)
        {
            lua_rawgeti(L, -1, k);
            joined += (k > 1 ? "|" : "") + std::string(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        Do("seen = {}");
        return joined;
    }
};
}

// The limit must hold for code the JIT would compile into a trace, where no count hook runs.
TEST_F(LuaEventsTest, RunTimeLimitStopsEndlessCodeWhenTheUserSaysStop)
{
    struct Case
    {
        const char *line;
        const char *error;
    } cases[] = {
        {"while true do end", "Error: Script not responding"},
        {"local x = 0; for i = 1, 1e12 do x = x + i end", "Error: Script not responding"},
        {"local t = {}; for i = 1, 1e12 do t[i % 100 + 1] = i * 0.5 end", "Error: Script not responding"},
        {"coroutine.wrap(function() while true do end end)()", "Error: Script not responding"},
        // A script cannot switch the compiler back on.
        {"jit.on(); jit.on(function() end, true); local n = 0; while true do n = n + 1 end",
         "Error: Script not responding"},
        {"local function spin() while true do end end; spin()", "console:1: Error: Script not responding"},
        // Caught with pcall, the stop still unwinds the whole script, without asking again.
        {"while true do pcall(function() while true do end end) end", "Error: Script not responding"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.line);
        prompts = 0;
        const String result = Run(c.line, LUA_ERRRUN);
        EXPECT_NE(result.find(String(c.error)), String::npos) << result.ToUtf8();
        EXPECT_EQ(prompts, 1);
    }
    EXPECT_EQ(Run("jit.status()").ToUtf8().rfind("false", 0), 0u);
}

TEST_F(LuaEventsTest, StopHoldsThoughThePromptsLoopMovedTheStamp)
{
    // The real prompt runs the main loop, whose ticks move the engine's stamp on.
    LuaTimeLimit::SetPrompt([this] {
        prompts++;
        LuaTimeLimit::Stamp();
        return true;
    });
    const String result = Run("while true do pcall(function() while true do end end) end", LUA_ERRRUN);
    EXPECT_NE(result.find(String("Error: Script not responding")), String::npos);
    EXPECT_EQ(prompts, 1);
}

TEST_F(LuaEventsTest, CancelGivesTheScriptAnotherFullPeriod)
{
    stopAnswer = false;
    // Each limit check reads one more millisecond: this loop crosses 3000 ms several times.
    EXPECT_EQ(Run("local n = 0; for i = 1, 3000000 do n = n + 1 end; return n"), String("3000000"));
    EXPECT_GE(prompts, 2);
    const int afterLoop = prompts;
    // A short line right after is not asked about: the console sets the stamp first.
    EXPECT_EQ(Run("1"), String("1"));
    EXPECT_EQ(prompts, afterLoop);
}

TEST_F(LuaEventsTest, EndlessStepFunctionIsStoppedAndUnregistered)
{
    ASSERT_EQ(Do("ev.register_step(function() while true do end end)\n"
                 "ev.register_step(function() record('next') end)"),
              "");
    lua->OnTick();
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(LastLog(), String("Error: Script not responding"));
    // The function after it still ran in that frame, and it alone is left.
    EXPECT_EQ(Seen(), "next");
    lua->OnTick();
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(Seen(), "next");
}

TEST_F(LuaEventsTest, StepFunctionAnsweredCancelGoesOnAndStaysRegistered)
{
    stopAnswer = false;
    ASSERT_EQ(Do("function slow() local n = 0; for i = 1, 2000000 do n = n + 1 end; record(n) end\n"
                 "ev.register_step(slow)"),
              "");
    lua->OnTick();
    EXPECT_GE(prompts, 1);
    EXPECT_EQ(Seen(), "2000000");
    lua->OnTick();
    EXPECT_EQ(Seen(), "2000000");
}

TEST_F(LuaEventsTest, LoopInsideACalledFunctionIsLoggedButStaysRegistered)
{
    // With the position of the called function in front, the text is not the bare time-out text.
    ASSERT_EQ(Do("calls = 0\n"
                 "local function spin() while true do end end\n"
                 "ev.register_mouseclick(function() calls = calls + 1; if calls == 1 then spin() end end)\n"
                 "ev.register_mouseclick(function() for k = 1, 1000 do end record('after') end)"),
              "");
    lua->OnMouseDown(10, 10, 1);
    EXPECT_EQ(prompts, 1);
    // The function after the stopped one runs with a period of its own.
    EXPECT_EQ(Seen(), "after");
    EXPECT_NE(LastLog().find(String(": Error: Script not responding")), String::npos) << LastLog().ToUtf8();
    lua->OnMouseDown(10, 10, 1);
    EXPECT_EQ(Number("calls"), 2);
}

TEST_F(LuaEventsTest, EndlessKeyFunctionIsRemovedAndTheNextOneRuns)
{
    ASSERT_EQ(Do("ev.register_keypress(function() while true do end end)\n"
                 "ev.register_keypress(function(c, key, mod, event) record(key, event) end)"),
              "");
    EXPECT_TRUE(lua->OnKeyPress('a', 4, false, false, false, false));
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(Seen(), "97 1");
    lua->OnKeyPress('a', 4, false, false, false, false);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(Seen(), "97 1");
}

TEST_F(LuaEventsTest, EndlessElementFunctionIsClearedAfterStop)
{
    Simulation &sim = *model->GetSimulation();
    for (int k = 0; k < 20; k++)
        ASSERT_GE(sim.CreatePart(-1, 100 + k, 100, PT_DUST), 0);
    ASSERT_EQ(Do("elements.property(elements.DEFAULT_PT_DUST, 'Update', function() while true do end end)"), "");
    ASSERT_NE(sim.scripts, nullptr);
    sim.UpdateParticleRange(0, MAX_PARTICLES);
    // One prompt for the first particle; the others run without the function.
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(lua->ElementFunctions().ScriptUpdateFunctions[PT_DUST], 0);
    EXPECT_EQ(lua->ElementFunctions().ScriptUpdateModes[PT_DUST], 0);
    EXPECT_EQ(sim.scripts, nullptr);
    EXPECT_EQ(LastLog(), String("Error: Script not responding"));
}

TEST_F(LuaEventsTest, MouseFunctionsConsumeOnlyWithFalse)
{
    struct Case
    {
        const char *result;
        bool passes;
        const char *seen;
    } cases[] = {
        {"nil", true, "a|b"},
        {"", true, "a|b"},
        {"0", true, "a|b"},
        {"false", false, "a"},
        {"true", true, "a|b"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.result);
        const std::string code = std::string("ev.register_mouseclick(function() record('a') return ") + c.result +
                                 " end)\n ev.register_mouseclick(function() record('b') end)";
        ASSERT_EQ(Do("debug.getregistry().mousefunctions = nil"), "");
        ASSERT_EQ(Do(code.c_str()), "");
        EXPECT_EQ(lua->OnMouseDown(1, 2, 1), c.passes);
        EXPECT_EQ(Seen(), c.seen);
        lua->OnMouseUp(1, 2, 1, 0);
        Seen();
    }
}

TEST_F(LuaEventsTest, MouseEventsCarryPositionButtonAndEvent)
{
    ASSERT_EQ(Do("ev.register_mouseevent(record)"), "");
    // The right button is 4 for scripts; the wheel with it held passes it too.
    lua->OnMouseDown(5, 6, 3);
    lua->OnMouseWheel(7, 8, -1);
    lua->OnMouseTick();
    lua->OnMouseUp(9, 10, 3, 0);
    lua->OnMouseTick();
    lua->OnMouseWheel(7, 8, 2);
    EXPECT_EQ(Seen(), "5 6 4 1 0|7 8 4 0 -1|5 6 4 3 0|9 10 4 2 0|7 8 0 0 2");

    // The focus lost during a press: event 4 with nothing, and no more held frames.
    lua->OnMouseDown(5, 6, 1);
    lua->OnMouseUp(50, 60, 1, 1);
    lua->OnMouseTick();
    EXPECT_EQ(Seen(), "5 6 1 1 0|0 0 0 4 0");

    // A stroke cut off at the field's edge: still held, with the button cleared, until the release.
    lua->OnMouseDown(5, 6, 1);
    lua->OnMouseUp(11, 12, 0, 2);
    lua->OnMouseTick();
    lua->OnMouseUp(13, 14, 1, 0);
    lua->OnMouseTick();
    EXPECT_EQ(Seen(), "5 6 1 1 0|11 12 0 5 0|11 12 0 3 0|13 14 1 2 0");
    // Moves only store the position.
    lua->OnMouseMove(30, 40, 1, 1);
    EXPECT_EQ(Seen(), "");
    EXPECT_EQ(lua->mouseX, 30);
}

TEST_F(LuaEventsTest, KeyFunctionsGetCharacterKeyModifiersAndEvent)
{
    ASSERT_EQ(Do("ev.register_keyevent(function(c, key, mod, event) record(string.byte(c), key, mod, event) end)"), "");
    const int scanA = 4;
    lua->OnKeyPress('a', scanA, false, false, false, false);
    lua->OnKeyRelease('a', scanA, false, false, false, false);
    lua->OnKeyPress('a', scanA, false, false, true, false);
    lua->OnKeyRelease('a', scanA, false, true, true, true);
    // A key code beyond a byte releases with the character 0.
    lua->OnKeyRelease(0x40000050, 80, false, false, false, false);
    EXPECT_EQ(Seen(), "4 97 0 1|97 97 0 2|97 97 64 1|97 97 321 2|0 1073741904 0 2");
    // The window system's modifier state, when the front end gives it, is what presses pass.
    LuaEvents::ModifierState = [] { return 0x2 | 0x200; };
    lua->OnKeyPress('b', 5, true, false, false, false);
    LuaEvents::ModifierState = nullptr;
    EXPECT_EQ(Seen(), "5 98 514 1");
}

TEST_F(LuaEventsTest, ShortcutSwitchDecidesWhatAKeyLetsThrough)
{
    EXPECT_TRUE(lua->OnKeyPress('a', 4, false, false, false, false));
    lua->shortcuts = false;
    EXPECT_FALSE(lua->OnKeyPress('a', 4, false, false, false, false));
    EXPECT_FALSE(lua->OnKeyRelease('a', 4, false, false, false, false));
    lua->shortcuts = true;
    ASSERT_EQ(Do("ev.register_keypress(function() return false end)"), "");
    EXPECT_FALSE(lua->OnKeyPress('a', 4, false, false, false, false));
}

TEST_F(LuaEventsTest, RegistrationAndRemovalKeepOrder)
{
    ASSERT_EQ(Do("function a() record('a') end\n"
                 "function b() record('b') end\n"
                 "ev.register_mouseclick(a); ev.register_mouseclick(b); ev.register_mouseclick(a)\n"
                 "ev.register_mouseclick(42); ev.register_mouseclick('a'); ev.unregister_mouseclick(nil)"),
              "");
    lua->OnMouseWheel(0, 0, 1);
    EXPECT_EQ(Seen(), "a|b|a");
    ASSERT_EQ(Do("ev.unregister_mouseclick(a)"), "");
    lua->OnMouseWheel(0, 0, 1);
    EXPECT_EQ(Seen(), "b");
    ASSERT_EQ(Do("local list = debug.getregistry().mousefunctions; assert(#list == 1 and list[2] == nil)"), "");
}

TEST_F(LuaEventsTest, SelfRemovalDuringDispatch)
{
    // Key and mouse lists: the function that moves into the removed one's place is skipped that time.
    ASSERT_EQ(Do("function first() record('first') ev.unregister_keypress(first) end\n"
                 "ev.register_keypress(first)\n"
                 "ev.register_keypress(function() record('second') end)"),
              "");
    lua->OnKeyPress('a', 4, false, false, false, false);
    EXPECT_EQ(Seen(), "first");
    lua->OnKeyPress('a', 4, false, false, false, false);
    EXPECT_EQ(Seen(), "second");
    // Step functions: every one registered when the frame starts runs in that frame.
    ASSERT_EQ(Do("function once() record('once') ev.unregister_step(once) end\n"
                 "ev.register_step(once)\n"
                 "ev.register_step(function() record('always') end)"),
              "");
    lua->OnTick();
    EXPECT_EQ(Seen(), "once|always");
    lua->OnTick();
    EXPECT_EQ(Seen(), "always");
    // A function removed by an earlier one before its turn does not run.
    ASSERT_EQ(Do("debug.getregistry().stepfunctions = nil\n"
                 "function victim() record('victim') end\n"
                 "ev.register_step(function() record('remover') ev.unregister_step(victim) end)\n"
                 "ev.register_step(victim)"),
              "");
    lua->OnTick();
    EXPECT_EQ(Seen(), "remover");
}

TEST_F(LuaEventsTest, FailingStepFunctionIsLoggedEveryFrameAndStays)
{
    ASSERT_EQ(Do("ev.register_step(function() error('step broke') end)"), "");
    for (int frame = 0; frame < 3; frame++)
    {
        lua->OnTick();
        EXPECT_NE(LastLog().find(String("step broke")), String::npos);
    }
    EXPECT_EQ(Number("#debug.getregistry().stepfunctions"), 1);
    EXPECT_EQ(prompts, 0);
}

TEST_F(LuaEventsTest, TickPublishesTheParticleCount)
{
    lua_newtable(L);
    lua_setglobal(L, "simulation");
    Simulation &sim = *model->GetSimulation();
    for (int k = 0; k < 7; k++)
        sim.CreatePart(-1, 50 + k, 50, PT_DUST);
    sim.BeginFrame();
    lua->OnTick();
    EXPECT_EQ(Number("simulation.NUM_PARTS"), sim.particleCount);
}

TEST_F(LuaEventsTest, EndlessGraphicsFunctionIsClearedAfterStop)
{
    Simulation &sim = *model->GetSimulation();
    ASSERT_EQ(Do("id = elements.allocate('spin', 'look')\n"
                 "elements.property(id, 'Graphics', function() while true do end end)"),
              "");
    for (int k = 0; k < 5; k++)
        ASSERT_GE(sim.CreatePart(-1, 100 + 2 * k, 120, 255), 0);
    model->GetRenderer()->RenderParticles();
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(lua->ElementFunctions().ScriptGraphicsFunctions[255], 0);
    model->GetRenderer()->RenderParticles();
    EXPECT_EQ(prompts, 1);
}

/*
 * Exercises a script host from the C++ side: its console, its start-up file, its panic handler,
 * the legacy keys and its teardown. Console lines go in through Run with the status they should
 * end with, whole chunks go through Do, which yields an empty text on success, and Number reads an
 * expression back. The tests compare what Lua reports with the model, the log and the simulation.
 * Host and Lua state go together, so after the host is reset only objects owned elsewhere may be
 * touched. The last test builds a whole controller instead, to check the order of destruction.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "LuaHostFixture.h"
#include "game/controller/GameController.h"
#include "game/view/GameView.h"
#include "game/tools/Tool.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"

namespace
{
using LuaHostTest = scripttest::HostFixture;
}

// The lines share one Lua state and one pending text, so their order matters: x is set before it
// is read, and "end" completes the loop opened on the line before it.
TEST_F(LuaHostTest, ConsoleLinesGiveTheirValues)
{
    EXPECT_EQ(Run("1+1"), String("2"));
    // The trailing nil still shows, so results are joined by their count and not up to the first
    // nil.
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
    // Joined to the pending "y =", this completes an assignment, which has no value to show.
    // Evaluated alone it would have answered 7.
    EXPECT_EQ(Run("7"), String());
    EXPECT_EQ(Run("y"), String("7"));
    // Any other load error forgets the pending text with it.
    EXPECT_EQ(Run("z = {", -1), String("..."));
    // Status -1 covers both a chunk that waits for more and one that cannot load, so the text has
    // to tell them apart.
    const String error = Run(")", -1);
    EXPECT_NE(error.find(String("unexpected symbol")), String::npos) << error.ToUtf8();
    // Had "z = {" survived the error, this line would be appended to it instead of being
    // evaluated.
    EXPECT_EQ(Run("z"), String("nil"));
    // A "!" line leaves the pending Lua text alone.
    EXPECT_EQ(Run("w = (", -1), String("..."));
    // (the command language answers a bare word with the word itself).
    EXPECT_EQ(Run("!anything"), String("anything"));
    // Gives w = (3), which loads only if the "!" line was not mixed into the pending text.
    EXPECT_EQ(Run("3)"), String());
    EXPECT_EQ(Run("w"), String("3"));
}

TEST_F(LuaHostTest, ConsoleShowsErrorsAndAnyValue)
{
    // Only the start of each answer is compared, because the texts of tables and functions end in
    // an address that differs between runs.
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
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the answer begins with the expected text.
        EXPECT_EQ(result.rfind(c.starts, 0), 0u) << c.line << " gave " << result;
    }
}

TEST_F(LuaHostTest, ConsoleEvaluationLeavesTheStackAsItFoundIt)
{
    // One line follows for each way out of an evaluation: several results, a runtime error, an
    // unfinished chunk and a load error.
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

    // The temporary stream closes at the end of the statement, so the text is on disk before Init
    // reads it.
    std::ofstream("autorun.lua") << "autorunValue = 41 + 1\n";
    lua->Init();
    EXPECT_EQ(LastLog(), String("Loaded autorun.lua"));
    EXPECT_EQ(Number("autorunValue"), 42);

    std::ofstream("autorun.lua") << "error('autorun failed')\n";
    lua->Init();
    EXPECT_NE(LastLog().find(String("autorun failed")), String::npos);

    // This text fails while loading, unlike the one before it, which loads and then raises an
    // error.
    std::ofstream("autorun.lua") << "this is not lua\n";
    lua->Init();
    EXPECT_NE(LastLog().find(String("autorun.lua:1:")), String::npos) << LastLog().ToUtf8();
}

TEST_F(LuaHostTest, PanicBecomesAnExceptionWithTheErrorText)
{
    // lua_atpanic can only be read by replacing the handler, so null is installed for a moment and
    // the host's function put back at once.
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
    // The exception skipped any normal return, and the message pushed for the handler still has to
    // come off the stack.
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
    // newproxy(true) makes a userdata with its own metatable, which can carry __gc. The global
    // keeps it reachable, so the finalizer waits for the state to close.
    ASSERT_EQ(Do("local p = newproxy(true)\n"
                 "getmetatable(p).__gc = function() elements.property(elements.DEFAULT_PT_DUST, 'Weight', 3) end\n"
                 "keep = p"),
              "");
    // Fetched before the reset; the simulation belongs to the model and outlives the host.
    Simulation *sim = model->GetSimulation();
    lua.reset();
    EXPECT_EQ(sim->elements[PT_DUST].Weight, 3);
}

namespace
{
// Makes the legacy table reachable as the global sbx when the state does not already have it
// there.
class LuaLegacyKeysTest : public scripttest::HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        lua_getglobal(L, "sbx");
        const bool global = lua_istable(L, -1);
        lua_pop(L, 1);
        if (!global)
        {
            // lua_setglobal pops the copy pushed here, so the host's own stack slot stays in
            // place.
            lua_pushvalue(L, lua->legacyTableIndex);
            lua_setglobal(L, "sbx");
        }
    }
};
}

TEST_F(LuaLegacyKeysTest, ToolKeysSelectByIdentifier)
{
    EXPECT_EQ(Do("assert(sbx.mousex == 0 and sbx.version.major == 93 and sbx.version.modid == 5)"), "");
    ASSERT_EQ(Do("sbx.selectedl = 'DEFAULT_PT_DUST'"), "");
    ASSERT_NE(model->GetActiveTool(0), nullptr);
    EXPECT_EQ(model->GetActiveTool(0)->GetIdentifier(), "DEFAULT_PT_DUST");
    // What scripts read back is what the game screen reported selected.
    lua->OnActiveToolChanged(0, model->GetActiveTool(0));
    EXPECT_EQ(Do("assert(sbx.selectedl == 'DEFAULT_PT_DUST', sbx.selectedl)"), "");
    // Remembered so that the three refused assignments below can be shown to leave this tool
    // alone.
    Tool *before = model->GetActiveTool(1);
    EXPECT_NE(Do("sbx.selectedr = 'NO_SUCH_TOOL'").find("Invalid tool identifier: NO_SUCH_TOOL"), std::string::npos);
    // Lua turns a number into a string where one is expected, so 5 is looked up as "5"; a table
    // cannot be converted and fails earlier.
    EXPECT_NE(Do("sbx.selecteda = 5").find("Invalid tool identifier: 5"), std::string::npos);
    EXPECT_NE(Do("sbx.selectedreplace = {}").find("string expected"), std::string::npos);
    EXPECT_EQ(model->GetActiveTool(1), before);
    // Other keys are the table's own.
    ASSERT_EQ(Do("sbx.custom = 3"), "");
    EXPECT_EQ(Number("rawget(sbx, 'custom')"), 3);
    // A raw value under this key would hide the metamethods, and later reads would no longer
    // follow the game screen.
    EXPECT_EQ(Do("assert(rawget(sbx, 'selectedl') == nil)"), "");
}

TEST_F(LuaLegacyKeysTest, BrushKeysKeepTheOtherRadiusAndWildValuesStayInRange)
{
    ASSERT_EQ(Do("sbx.brushy = 7; sbx.brushx = 5"), "");
    EXPECT_EQ(Number("sbx.brushx"), 5);
    EXPECT_EQ(Number("sbx.brushy"), 7);
    for (const char *refused : {"sbx.brushx = -5", "sbx.brushy = 201", "sbx.brushx = 2^31 - 1"})
    {
        EXPECT_NE(Do(refused).find("Invalid brush size"), std::string::npos) << refused;
        EXPECT_EQ(Number("sbx.brushx"), 5) << refused;
        EXPECT_EQ(Number("sbx.brushy"), 7) << refused;
    }
    // Integers are read by their low 32 bits: whatever a wild number reads as, the radius stays a brush's.
    for (const char *wild : {"sbx.brushx = 1e300", "sbx.brushx = -1e300", "sbx.brushy = 0/0", "sbx.brushy = 2^40"})
    {
        // 2^40 has its low 32 bits clear and so reads as 0, a valid radius. The others may read
        // differently by platform, hence either outcome passes.
        const std::string error = Do(wild);
        EXPECT_TRUE(error.empty() || error.find("Invalid brush size") != std::string::npos) << wild << ": " << error;
        const double x = Number("sbx.brushx"), y = Number("sbx.brushy");
        EXPECT_TRUE(x >= 0 && x <= 200 && y >= 0 && y <= 200) << wild << ": " << x << " " << y;
    }
    EXPECT_NE(Do("sbx.brushx = 'wide'"), "");
    // Finds the number of brushes as the first positive index that reads back as 0. With three
    // brushes, 3 wraps to 0 and the answer is 3.
    const double brushes = Number("(function() for n = 0, 100 do sbx.brushID = n; if n > 0 and sbx.brushID == 0 then return n end end end)()");
    ASSERT_GT(brushes, 0);
    // An index beyond the list wraps; so do wild ones.
    const std::string beyond = "sbx.brushID = " + std::to_string(int(brushes) + 1);
    // With three brushes this sets 4, which reads back as 1. The check needs at least two brushes.
    ASSERT_EQ(Do(beyond.c_str()), "");
    EXPECT_EQ(Number("sbx.brushID"), 1);
    for (const char *wild : {"sbx.brushID = -1", "sbx.brushID = 1e300", "sbx.brushID = 0/0"})
    {
        ASSERT_EQ(Do(wild), "") << wild;
        const double id = Number("sbx.brushID");
        // A plain C++ remainder of -1 would be negative, so the lower bound matters as much as the
        // upper one.
        EXPECT_TRUE(id >= 0 && id < brushes) << wild;
    }
}

TEST_F(LuaHostTest, PrintOutputJoinsTheConsoleResultOrGoesToTheLog)
{
    // Set by hand to imitate a command in progress; while it is up, output is collected for the
    // console instead of logged.
    lua->consoleCommandRunning = true;
    lua->ConsoleOutput("one");
    lua->ConsoleOutput("two");
    lua->consoleCommandRunning = false;
    EXPECT_EQ(lua->GetLastError(), String("one; two"));
    lua->ConsoleOutput("outside");
    EXPECT_EQ(LastLog(), String("outside"));
}

// The game screen owns the host; taking the screen down must not leave the host reaching a freed field.
TEST(LuaHostOwnership, GameControllerTakesItsScriptHostDownBeforeTheModel)
{
    DataDirectory directory;
    Graphics surface;
    ui::Engine &engine = ui::Engine::Instance();
    engine.SetSurface(&surface);
    engine.Begin(Graphics::Width, Graphics::Height);
    Client client;
    {
        auto factory = [](GameController *controller, GameModel *model) -> std::unique_ptr<ScriptEvents> {
            return std::make_unique<LuaScriptInterface>(controller, model);
        };
        auto controller = std::make_unique<GameController>(factory, client);
        // The view has to be the current window, because the controller deletes it only then.
        engine.PushWindow(controller->GetView());
        auto *lua = static_cast<LuaScriptInterface *>(controller->GetScriptInterface());
        // A finalizer run when the state closes reaches the field.
        ASSERT_EQ(lua->Command("keep = newproxy(true)\n"
                               "getmetatable(keep).__gc = function() elements.property(elements.DEFAULT_PT_DUST, 'Weight', 3) end\n"
                               "elements.property(elements.DEFAULT_PT_DUST, 'Update', function() end)"),
                  0);
        // The finalizer and the element's Update function are both still attached here, so the
        // host must close its state while the field exists.
        controller.reset();
    }
    while (!engine.PopWindow())
        ;
    // The engine is a shared instance and would otherwise keep a pointer to this test's local
    // surface.
    engine.SetSurface(nullptr);
}

// The legacy table sbx on a real game screen (controller, model, field) without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/http/HttpFixtureServer.h"
#include "../game/GameTestSupport.h"
#include "client/Http.h"
#include "game/brushes/Brush.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/controller/GameScreens.h"
#include "game/view/GameView.h"
#include "game/tools/Tool.h"
#include "rendering/Renderer.h"
#include "script/LuaScriptInterface.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"
#include "ui/Button.h"
#include "ui/ConfirmPrompt.h"
#include "ui/Label.h"
#include "ui/MainLoop.h"
#include "ui/Panel.h"
#include "ui/TextPrompt.h"
#include "ui/Window.h"

namespace
{
// Builds a real controller with the script host inside it and talks to the host through console
// commands. The controller owns host and model, so the raw pointers here are valid only until it
// is reset.
class LuaLegacyTest : public gametest::Fixture
{
protected:
    std::unique_ptr<GameController> controller;
    LuaScriptInterface *lua = nullptr;
    Simulation *sim = nullptr;

    void SetUp() override
    {
        gametest::Fixture::SetUp();
        controller = std::make_unique<GameController>(
            [this](GameController *c, GameModel *m) {
                auto made = std::make_unique<LuaScriptInterface>(c, m);
                // Kept before ownership moves on to the controller; moving the unique_ptr does not
                // move the object, so the pointer stays good.
                lua = made.get();
                return made;
            },
            *client);
        sim = controller->GetModel()->GetSimulation();
        // The controller deletes its view when the view is the current window.
        engine.PushWindow(controller->GetView());
        engine.Tick();
    }
    void TearDown() override
    {
        // A main loop installed by a test captures that test's locals, which are gone by now, so
        // it is dropped before anything else is taken down.
        ui::SetMainLoop(nullptr);
        // Goes before the base fixture's teardown, since the controller was built on the client
        // that the base provides.
        controller.reset();
        gametest::Fixture::TearDown();
    }
    // The console's answer to a line: its text, or the error's.
    std::string Run(const std::string &line)
    {
        lua->Command(ByteString(line).FromUtf8(true));
        return lua->GetLastError().ToUtf8();
    }
    // Requires the line to fail and gives its message without the position, so that errors raised
    // from functions and from metamethods compare alike.
    std::string Error(const std::string &line)
    {
        EXPECT_NE(lua->Command(ByteString(line).FromUtf8(true)), 0) << line;
        // Errors raised from metamethods carry the console's position.
        const std::string text = lua->GetLastError().ToUtf8();
        // The prefix is 11 characters long: "console:1: Invalid property" becomes "Invalid
        // property". Text without it passes unchanged.
        return text.rfind("console:1: ", 0) == 0 ? text.substr(11) : text;
    }
};
}

TEST_F(LuaLegacyTest, TheTableAndItsFields)
{
    // pairs visits what is stored in the table, so keys answered by metamethods are not counted.
    // The number has to follow whenever a function is added to or removed from the table.
    EXPECT_EQ(Run("local n = 0 for k, v in pairs(sbx) do if type(v) == 'function' then n = n + 1 end end return n"), "66");
    EXPECT_EQ(Run("sbx.version.major, sbx.version.minor, sbx.version.build, sbx.version.snapshot, sbx.version.modid"),
        "93, 3, 340, 1, 5");
    EXPECT_EQ(Run("sbx.mousex, sbx.mousey, print == sbx.log"), "0, 0, true");
    EXPECT_EQ(Run("sbx.el.dust.id, sbx.eltransition.watr.value, sbx.el[''].id"), "1, 2, 511");
    // GASEOUS is named GAS too; the name stays GAS's.
    EXPECT_EQ(Run("sbx.el.gas.id, sbx.eltransition.gas.value"), std::to_string(PT_GAS) + ", " + std::to_string(PT_GAS));
    // Other keys are kept in the table itself.
    EXPECT_EQ(Run("sbx.mine = 5 return rawget(sbx, 'mine')"), "5");
}

TEST_F(LuaLegacyTest, Particles)
{
    // Coordinates are taken by absolute value, so this lands at (5, 7). The field is empty, so the
    // particle gets index 0, which the checks below rely on.
    EXPECT_EQ(Run("sbx.create(-5, -7, 'dust')"), "0");
    EXPECT_EQ(sim->parts[0].type, PT_DUST);
    EXPECT_EQ(int(sim->parts[0].x), 5);
    EXPECT_EQ(int(sim->parts[0].y), 7);
    // Each line is paired with its exact message. The calls run with particle 0 at (5, 7), so (5,
    // 5) is a valid place with nothing in it, while the larger coordinates are refused for their
    // range.
    const std::pair<const char *, const char *> errors[] = {
        {"sbx.create(0, 0, 512)", "Unrecognised element number '512'"},
        {"sbx.create(0, 0, 'nosuch')", "Unrecognised element 'nosuch'"},
        {"sbx.create(612, 0)", "Coordinates out of range (612,0)"},
        {"sbx.delete(700, 5)", "Invalid coordinates or particle ID"},
        {"sbx.delete(300000)", "Invalid coordinates or particle ID"},
        {"sbx.set_property('flags', 1)", "Invalid property 'flags'"},
        {"sbx.set_property('type', 600)", "Unrecognised element number '600'"},
        {"sbx.set_property('temp', 1, 'nosuch')", "Unrecognised element 'nosuch'"},
        {"sbx.set_property('life', 1, 235008)", "Invalid particle ID '235008'"},
        // Positions off the field are refused like a bad element.
        {"sbx.set_property('x', 1000)", "Invalid position"},
        {"sbx.set_property('y', -1, 0)", "Invalid position"},
        {"sbx.get_property('temp', 5, 5)", "Particle does not exist"},
        {"sbx.get_property('temp', 0, 400)", "Coordinates out of range (0,400)"},
        {"sbx.get_property('temp', 700, 5)", "Coordinates out of range (700,5)"},
        {"sbx.get_property('temp', 300000)", "Invalid particle ID '300000'"},
        {"sbx.get_property('nosuch', 0)", "Invalid property"},
    };
    for (const auto &[line, message] : errors)
        EXPECT_EQ(Error(line), message) << line;
    // The engine's own argument errors (the function's name is lost in the console's tail call).
    EXPECT_NE(Error("sbx.set_property('type', 'water')").find("bad argument #2 to '?' (number expected, got string)"),
        std::string::npos);
    // The refused writes of x, y and type could all have reached particle 0; that it is unchanged
    // shows values are checked before anything is stored.
    EXPECT_EQ(int(sim->parts[0].x), 5);
    EXPECT_EQ(sim->parts[0].type, PT_DUST);
}

TEST_F(LuaLegacyTest, SetAndGetProperty)
{
    // Two dust particles and one of water, spread out so that each filter below, by element,
    // place, area or index, catches some of them and misses others.
    const int dust = sim->CreatePart(-1, 3, 3, PT_DUST);
    const int water = sim->CreatePart(-1, 10, 20, PT_WATR);
    const int far = sim->CreatePart(-1, 100, 100, PT_DUST);
    // With no filter after the value, the write goes to all the particles.
    Run("sbx.set_property('temp', 500)");
    EXPECT_EQ(sim->parts[far].temp, 500.0f);
    // A name as third argument limits the write to that element, so the water keeps its 500.
    Run("sbx.set_property('temp', 600, 'dust')");
    EXPECT_EQ(sim->parts[far].temp, 600.0f);
    EXPECT_EQ(sim->parts[water].temp, 500.0f);
    // Two numbers after the value are a position. The value may be an element name here and is
    // stored as its number.
    Run("sbx.set_property('ctype', 'watr', 10, 20)");
    EXPECT_EQ(sim->parts[water].ctype, PT_WATR);
    // Four numbers are a corner and a size: the area from (0, 0) covers the dust at (3, 3) but not
    // the one at (100, 100).
    Run("sbx.set_property('temp', 700, 0, 0, 10, 10)");
    EXPECT_EQ(sim->parts[dust].temp, 700.0f);
    EXPECT_EQ(sim->parts[far].temp, 600.0f);
    // An index within range but without a particle is passed over silently, unlike one beyond the
    // range.
    EXPECT_EQ(Run("sbx.set_property('life', 5, 100000)"), "");
    // The comparison is false, so the Lua expression yields 5. The single number after it is a
    // particle index, not a position.
    Run("sbx.set_property('type', 'sand' == 'x' and 1 or 5, " + std::to_string(water) + ")");
    EXPECT_EQ(sim->parts[water].type, 5);

    // Asking an empty place for its type gives 0, where asking it for another property such as
    // temp is an error.
    EXPECT_EQ(Run("sbx.get_property('type', 50, 50)"), "0");
    EXPECT_EQ(Run("sbx.get_property('id', " + std::to_string(far) + ")"), std::to_string(far));
    EXPECT_EQ(Run("sbx.get_property('temp', 3, 3)"), "700");
    EXPECT_EQ(Run("sbx.get_property('type', 200000)"), "0");

    // start rewinds the walk and next moves it to the following live particle, returning a false
    // value at the end. Particles come in index order, and after the walk the current index is -1.
    EXPECT_EQ(Run("sbx.start_getPartIndex() local seen = {} while sbx.next_getPartIndex() do seen[#seen + 1] = "
                  "sbx.getPartIndex() end return table.concat(seen, ' '), sbx.getPartIndex()"),
        std::to_string(dust) + " " + std::to_string(water) + " " + std::to_string(far) + ", -1");
    // One number names a particle index; the two numbers in the later call name a position.
    Run("sbx.delete(" + std::to_string(dust) + ")");
    EXPECT_EQ(sim->parts[dust].type, 0);
    Run("sbx.delete(10, 20)");
    EXPECT_EQ(sim->parts[water].type, 0);
}

TEST_F(LuaLegacyTest, ParticleProxy)
{
    // Two particles are needed to show that proxies are shared: b gets a temperature of its own,
    // so a read through p reveals which index it follows.
    const int a = sim->CreatePart(-1, 3, 3, PT_DUST);
    const int b = sim->CreatePart(-1, 4, 3, PT_DUST);
    sim->parts[b].temp = 400;
    EXPECT_EQ(Error("return sbx.parts[235008]"), "array index out of bounds");
    EXPECT_EQ(Error("sbx.parts[1] = 5"), "table readonly");
    EXPECT_EQ(Run("sbx.parts[3].id"), "3");
    // Every read returns the one proxy, which follows the last index.
    EXPECT_EQ(Run("local p = sbx.parts[" + std::to_string(a) + "] local q = sbx.parts[" + std::to_string(b) +
                  "] return p.temp"),
        "400");
    // Writing goes through the same proxy, and the index read in this very statement decides which
    // particle changes.
    Run("sbx.parts[" + std::to_string(a) + "].life = 9");
    EXPECT_EQ(sim->parts[a].life, 9);
    // Written from C++ into a slot that holds no particle. Scripts may read such a slot but not
    // assign to it, as the next two checks show.
    sim->parts[50].temp = 123;
    EXPECT_EQ(Run("sbx.parts[50].temp"), "123");
    EXPECT_EQ(Error("sbx.parts[50].type = 1"), "Dead particle");
    EXPECT_EQ(Error("sbx.parts[" + std::to_string(a) + "].flags = 1"), "Invalid property");
    EXPECT_EQ(Error("sbx.parts[" + std::to_string(a) + "].type = 600"), "Invalid element");
    EXPECT_EQ(Error("sbx.parts[" + std::to_string(a) + "].x = 1000"), "Invalid position");
    // The three refused assignments before this left the particle as it was.
    EXPECT_EQ(sim->parts[a].type, PT_DUST);
    // The comparison is false, so the value assigned is 2, the number of water.
    Run("sbx.parts[" + std::to_string(a) + "].type = 'watr' == 1 and 0 or 2");
    EXPECT_EQ(sim->parts[a].type, PT_WATR);
}

TEST_F(LuaLegacyTest, ElementProxies)
{
    Run("sbx.el.dust.colour = 0xFF0000");
    // Only the low 24 bits are compared, so whatever the stored colour holds above them does not
    // matter.
    EXPECT_EQ(sim->elements[PT_DUST].Colour & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Run("sbx.el.dust.heat == sbx.el.dust.heat, sbx.el.dust.menu"), "true, 1");
    // The script's names differ from the field's: presHighType is stored as
    // HighPressureTransition.
    Run("sbx.eltransition.dust.presHighType = 2");
    EXPECT_EQ(sim->elements[PT_DUST].HighPressureTransition, 2);
    EXPECT_EQ(Error("return sbx.el.dust.nosuch"), "Invalid property");
    // The two proxies accept different sets of names; colour is valid on sbx.el but not here.
    EXPECT_EQ(Error("return sbx.eltransition.dust.colour"), "Invalid property");
    // The proxy's id can be overwritten by a script, so it is checked at each use: storing 600
    // succeeds and the read after it fails.
    EXPECT_EQ(Error("local p = sbx.el.dust p.id = 600 return p.colour"), "Invalid index");
}

TEST_F(LuaLegacyTest, CellMaps)
{
    // Scripts give x before y, while the C++ maps are indexed by row first.
    Run("sbx.set_wallmap(10, 10, 3)");
    EXPECT_EQ(sim->wallMap[10][10], 3);
    // Guards against a call with one pair of coordinates filling more than its own cell.
    EXPECT_EQ(sim->wallMap[10][11], 0);
    // Coordinates beyond the grid are pulled back to the last cell when setting: (200, 120)
    // becomes column 152, row 95 of the 153 by 96 cells.
    Run("sbx.set_wallmap(200, 120, 1)");
    EXPECT_EQ(sim->wallMap[95][152], 1);
    // With five numbers the middle two are a width and a height, so this clears the whole grid,
    // including the cell set through clamping.
    Run("sbx.set_wallmap(0, 0, 153, 96, 0)");
    EXPECT_EQ(sim->wallMap[10][10], 0);
    EXPECT_EQ(sim->wallMap[95][152], 0);
    // A size of 2 starting at cell 1 covers cells 1 and 2 in each direction, so (2, 2) is the far
    // corner.
    Run("sbx.set_wallmap(1, 1, 2, 2, 5)");
    EXPECT_EQ(sim->wallMap[2][2], 5);
    EXPECT_EQ(Error("sbx.set_wallmap(0, 0, 19)"), "Unrecognised wall number 19");
    // Reading refuses a cell that setting would have clamped: 153 is one past the last column.
    EXPECT_EQ(Error("sbx.get_wallmap(153, 0)"), "Out of range");
    // The absolute value is used, so this reads cell (2, 2), filled with 5 above.
    EXPECT_EQ(Run("sbx.get_wallmap(-2, -2)"), "5");
    // The map keeps only the low eight bits: 300 - 256 = 44.
    Run("sbx.set_elecmap(4, 4, 300)");
    EXPECT_EQ(Run("sbx.get_elecmap(4, 4)"), "44");
    // The value is limited to 256 before it is stored over the whole grid.
    Run("sbx.set_pressure(0, 0, 153, 96, 1000)");
    EXPECT_EQ(sim->pressure[50][50], 256.0f);
    // Without arguments the whole grid goes back to zero.
    Run("sbx.set_pressure()");
    EXPECT_EQ(sim->pressure[50][50], 0.0f);
    sim->velocityX[3][3] = 5;
    Run("sbx.reset_velocity(3, 3, 1, 1)");
    EXPECT_EQ(sim->velocityX[3][3], 0.0f);
    // The lowest integer stays inside the grid when taken as an absolute value.
    EXPECT_EQ(Error("sbx.get_wallmap(-2147483648, 0)"), "Out of range");
}

TEST_F(LuaLegacyTest, ModesAndTheGameScreen)
{
    // The script's heat switch is the inverse of legacyHeat: 1 clears the flag, 2 sets it, and
    // with the flag set the switch reads 0.
    Run("sbx.heat(1)");
    EXPECT_EQ(sim->legacyHeat, 0);
    Run("sbx.heat(2)");
    EXPECT_EQ(sim->legacyHeat, 1);
    EXPECT_EQ(Run("sbx.heat()"), "0");
    Run("sbx.set_pause(1)");
    // Lua evaluates the list from left to right: paused at first, then the toggle returns the new
    // state 0, and the last read confirms it.
    EXPECT_EQ(Run("sbx.set_pause(), sbx.toggle_pause(), sbx.set_pause()"), "1, 0, 0");
    // Each call flips the setting and returns the new value, so two calls leave it as it was.
    EXPECT_EQ(Run("sbx.watertest(), sbx.watertest()"), "1, 0");
    EXPECT_EQ(Error("sbx.active_menu(16)"), "Invalid menu");
    Run("sbx.active_menu(3)");
    EXPECT_EQ(Run("sbx.active_menu()"), "3");
    // The second argument must be a real boolean; a number is not taken as one.
    EXPECT_EQ(Error("sbx.menu_enabled(3, 1)"), "bad argument #2 to '?' (boolean expected, got number)");
    Run("sbx.menu_enabled(3, false)");
    EXPECT_EQ(Run("sbx.menu_enabled(3)"), "false");
    Renderer *ren = controller->GetModel()->GetRenderer();
    // Modes are one behind the presets: 3 selects preset 4 and 9 selects preset 10. Both 10, which
    // wraps round, and -1 select preset 0.
    for (const auto &[mode, preset] : std::vector<std::pair<int, int>> {{3, 4}, {10, 0}, {-1, 0}, {0, 1}, {9, 10}})
    {
        // Cleared so that the tip must come from this call. Modes 10 and -1 share a preset, so a
        // leftover tip would hide a missing one.
        controller->GetModel()->SetInfoTip(String());
        Run("sbx.display_mode(" + std::to_string(mode) + ")");
        EXPECT_EQ(ren->ColourMode, ren->Presets[preset].ColourMode) << mode;
        // The renderer keeps one mask for all the render modes of a preset, so the expected value
        // is their union.
        uint32_t mask = 0;
        for (uint32_t m : ren->Presets[preset].RenderModes)
            mask |= m;
        EXPECT_EQ(ren->RenderMask, mask) << mode;
        // The game screen says which preset it switched to, as it does for the number keys.
        EXPECT_EQ(controller->GetModel()->GetInfoTip(), ren->Presets[preset].Name) << mode;
    }
    // The loop ended on preset 10, so this shows that a call without a mode selects preset 4, the
    // same one as mode 3.
    EXPECT_EQ(Run("sbx.display_mode()"), "");
    EXPECT_EQ(controller->GetModel()->GetInfoTip(), ren->Presets[4].Name);
    // 11 and -2 lie just beyond either end. The last value is the largest 32-bit integer, where
    // adding one before the range check would overflow.
    for (const char *line : {"sbx.display_mode(11)", "sbx.display_mode(-2)", "sbx.display_mode(2147483647)"})
        EXPECT_EQ(Error(line), "Invalid display mode") << line;
    // Still preset 4's mask, computed by a lambda called on the spot.
    EXPECT_EQ(ren->RenderMask, [&] {
        uint32_t mask = 0;
        for (uint32_t m : ren->Presets[4].RenderModes)
            mask |= m;
        return mask;
    }()) << "a refused mode changes nothing";
    Run("sbx.setdebug(8)");
    EXPECT_EQ(controller->GetDebugFlags(), 8u);
    Run("sbx.setdebug()");
    EXPECT_EQ(controller->GetDebugFlags(), 0u);
    EXPECT_EQ(Run("sbx.get_name()"), "");
    EXPECT_EQ(Run("sbx.set_shortcuts(0) return sbx.set_shortcuts()"), "0");
    EXPECT_FALSE(lua->shortcuts);
    // 1 is refused and 2, set on the next line, is accepted, which marks the lower limit.
    EXPECT_EQ(Error("sbx.setfpscap(1)"), "fps cap too small");
    Run("sbx.setfpscap(2)");
    EXPECT_EQ(Run("sbx.setfpscap()"), "2");
    Run("sbx.setwindowsize(11)");
    EXPECT_EQ(engine.GetScale(), 1);
    // The second argument is the fullscreen switch: 1 turns it on, and 2 in the later call turns
    // it off.
    Run("sbx.setwindowsize(2, 1)");
    EXPECT_EQ(engine.GetScale(), 2);
    EXPECT_TRUE(engine.GetFullscreen());
    Run("sbx.setwindowsize(2, 2)");
    EXPECT_FALSE(engine.GetFullscreen());
    // Puts the engine's scale back, so that the larger window does not carry over.
    engine.SetScale(1);
    EXPECT_EQ(Error("sbx.record()"), "bad argument #1 to '?' (boolean expected, got no value)");
    EXPECT_EQ(Error("sbx.record(1)"), "bad argument #1 to '?' (boolean expected, got number)");
}

namespace
{
// The console of the program stands above the game screen; this one is a bare window that opens and
// closes the same way, so the legacy table's switch can be watched through the engine's window stack.
class ConsoleScreens : public GameScreens
{
public:
    // Created at the first showing and kept after closing, so a test can go on comparing its
    // address.
    std::unique_ptr<ui::Window> console;
    // Counts the requests to hide, even when no console was ever opened.
    int hides = 0;
    void ShowConsole() override
    {
        if (!console)
            console = std::make_unique<ui::Window>(ui::Point(0, 0), ui::Point(100, 100));
        // Makes the window current on the engine, which is where the test looks for it.
        console->MakeCurrent();
    }
    void HideConsole() override
    {
        hides++;
        // The window may not exist yet, since hiding can be asked for before any showing.
        if (console)
            console->CloseIfCurrent();
    }
};
}

TEST_F(LuaLegacyTest, SetConsoleOpensAndClosesTheConsoleThroughTheController)
{
    auto owned = std::make_unique<ConsoleScreens>();
    // The controller takes ownership on the next line; the reference lets the test go on reading
    // the object for as long as the controller keeps it.
    ConsoleScreens &screens = *owned;
    controller->SetScreens(std::move(owned));
    EXPECT_EQ(Run("sbx.set_console()"), "0");
    Run("sbx.set_console(1)");
    ASSERT_NE(screens.console, nullptr);
    EXPECT_EQ(engine.GetWindow(), screens.console.get());
    EXPECT_EQ(Run("sbx.set_console()"), "1");
    // As typed into the console: the line's last call puts the game screen back in front.
    EXPECT_EQ(Run("local shown = sbx.set_console() sbx.set_console(0) return shown"), "1");
    // The switch must have gone through the screens object; a window closed some other way would
    // leave this at 0.
    EXPECT_EQ(screens.hides, 1);
    EXPECT_EQ(engine.GetWindow(), static_cast<ui::Window *>(controller->GetView()));
    EXPECT_EQ(Run("sbx.set_console()"), "0");
    EXPECT_NE(Error("sbx.set_console('x')").find("bad argument #1"), std::string::npos);
    // The bad argument was refused before it could count as a request to hide.
    EXPECT_EQ(screens.hides, 1);
}

TEST_F(LuaLegacyTest, ToolAndBrushKeys)
{
    Run("sbx.selectedl = 'DEFAULT_PT_WATR'");
    EXPECT_EQ(controller->GetActiveTool(0)->GetIdentifier(), ByteString("DEFAULT_PT_WATR"));
    EXPECT_EQ(Error("sbx.selectedr = 'NOSUCH'"), "Invalid tool identifier: NOSUCH");
    Brush *brush = controller->GetModel()->GetBrush();
    // Read rather than assumed, so the test does not depend on the brush's starting size.
    const int ry = brush->GetRadius().y;
    Run("sbx.brushx = 5");
    EXPECT_EQ(brush->GetRadius().x, 5);
    // Setting one radius has to carry the other one over.
    EXPECT_EQ(brush->GetRadius().y, ry);
    EXPECT_EQ(Run("sbx.brushx, sbx.brushy"), "5, " + std::to_string(ry));
    for (const char *bad : {"sbx.brushx = 201", "sbx.brushy = -1"})
        EXPECT_EQ(Error(bad), "Invalid brush size") << bad;
    EXPECT_EQ(brush->GetRadius().x, 5);
    EXPECT_EQ(Run("rawget(sbx, 'brushx')"), "nil");
}

TEST_F(LuaLegacyTest, PrintJoinsTheCommandsResult)
{
    // print returns nothing, so the answer is the printed line alone, its values joined by commas
    // with nil included.
    EXPECT_EQ(Run("print(1, nil, true, 'x')"), "1, nil, true, x");
    // Separate prints are joined by semicolons, and the chunk's own result follows them.
    EXPECT_EQ(Run("print('a') print('b') return 3"), "a; b; 3");
}

TEST_F(LuaLegacyTest, ScreenshotsTakeTheNextFreeNumber)
{
    EXPECT_EQ(Run("sbx.screenshot()"), "screenshot_000000.png");
    // A number counts as taken whatever the file's extension, so this .ppm makes the .bmp below
    // skip from 1 to 2.
    std::ofstream("screenshot_000001.ppm") << "taken";
    EXPECT_EQ(Run("sbx.screenshot(1, 1)"), "screenshot_000002.bmp");
    // The file's first two bytes are checked, because the extension alone would not prove that the
    // bitmap format was written.
    std::ifstream bmp("screenshot_000002.bmp", std::ios::binary);
    char magic[2] = {};
    bmp.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM");
    EXPECT_TRUE(std::filesystem::exists("screenshot_000000.png"));

    // A working folder that is gone takes no file: the failure is reported, not a name.
    std::filesystem::create_directory("gone");
    // Screenshots go to the working directory by relative name. Removing that directory while it
    // is current leaves nowhere to write, and the count starts again at 0 because no earlier files
    // are found there.
    std::filesystem::current_path("gone");
    std::filesystem::remove(directory.path / "gone");
    EXPECT_EQ(Run("sbx.screenshot()"), "nil, Could not write screenshot_000000.png");
    // Return to the test's own directory, since the removed one cannot serve relative paths any
    // more.
    std::filesystem::current_path(directory.path);
}

namespace
{
// Answers the prompt in front by its key, so that it goes away at the end of that event as it does for a
// person.
void Answer(ui::Engine &engine, bool yes)
{
    engine.Tick();
    // Return (13) accepts and Escape (27) declines.
    engine.FeedKeyPress(yes ? 13 : 27, 0, false, false, false, false);
}

// Answers each confirmation with the front of `answers` (declining once they run out) and notes what it
// asked.
struct PromptAnswers
{
    std::deque<bool> answers;
    // One entry for each prompt, in the order shown, so its size also tells how many questions
    // were asked.
    std::vector<std::string> asked;
    void Install(ui::Engine &engine)
    {
        // The loop stands in for the one a blocking prompt runs. It holds this object and the
        // engine by reference, so both must outlive any prompt.
        ui::SetMainLoop([this, &engine] {
            auto *prompt = dynamic_cast<ConfirmPrompt *>(engine.GetWindow());
            // A failed ASSERT only leaves the lambda, so a window of another kind gets no answer.
            ASSERT_NE(prompt, nullptr);
            std::string texts;
            auto note = [&texts](ui::Component *component) {
                if (auto *label = dynamic_cast<ui::Label *>(component))
                    texts += label->GetText().ToUtf8() + "|";
            };
            // Labels sit directly on the prompt or one level down in a panel, so both levels are
            // read.
            for (int i = 0; i < prompt->ComponentCount(); i++)
            {
                note(prompt->ComponentAt(i));
                if (auto *panel = dynamic_cast<ui::Panel *>(prompt->ComponentAt(i)))
                    for (int j = 0; j < panel->ChildCount(); j++)
                        note(panel->ChildAt(j));
            }
            asked.push_back(texts);
            // The front is read before it is removed; an empty queue counts as a refusal.
            const bool yes = !answers.empty() && answers.front();
            if (!answers.empty())
                answers.pop_front();
            // Comes last because the answer makes the prompt go away, and the pointers to it must
            // not be used after that.
            Answer(engine, yes);
        });
    }
};
}

TEST_F(LuaLegacyTest, GetscriptAsksBeforeItStoresOrRunsAnything)
{
    HttpFixtureServer server;
    HttpInit(nullptr);
    // Points the script downloads at the local fixture server, so the test needs no outside
    // connection.
    Client::Instance().SetPref("Script.Host", Json::Value(server.HostPort()));
    PromptAnswers prompts;
    prompts.Install(engine);

    // Declined: nothing fetched, written or run.
    EXPECT_EQ(Run("sbx.getscript(7, 'got.lua', 1, 0) return installedScriptRuns"), "nil");
    // Stops the test here if no question was asked, as the next lines index the first entry.
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_NE(prompts.asked[0].find("Do you want to install script?"), std::string::npos);
    EXPECT_NE(prompts.asked[0].find("Script ID 7"), std::string::npos);
    EXPECT_NE(prompts.asked[0].find("got.lua"), std::string::npos);
    EXPECT_NE(prompts.asked[0].find(server.Url("/scripts/main.lua?get=7")), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("got.lua"));
    // No request reached the server, so the question comes before the download and not merely
    // before the writing.
    EXPECT_TRUE(server.Requests().empty());

    // Confirmed, with ask 0: installed and run; the overwrite question is skipped the next time.
    prompts.answers = {true, true};
    EXPECT_EQ(Run("sbx.getscript(7, 'got.lua', 1, 0) return installedScriptRuns"), "1");
    // Script 8 replaces script 7 under the same name, and its value of 100 proves that the new
    // text ran.
    EXPECT_EQ(Run("sbx.getscript(8, 'got.lua', 1, 0) return installedScriptRuns"), "100");
    // One declined and two accepted installs make three questions, so no overwrite prompt
    // appeared.
    EXPECT_EQ(prompts.asked.size(), 3u);
    // The buffer starts as zeros and is longer than the script, so reading it as a C string ends
    // just after the stored text.
    std::string stored(64, '\0');
    std::ifstream("got.lua", std::ios::binary).read(stored.data(), std::streamsize(stored.size())).gcount();
    EXPECT_EQ(stored.c_str(), std::string("installedScriptRuns = 100\n"));

    // With ask 1 an existing file is only replaced when the user says so.
    prompts.answers = {true, false};
    // The first answer accepts the install and the second declines the overwrite.
    Run("sbx.getscript(7, 'got.lua', 1, 1)");
    EXPECT_NE(prompts.asked.back().find("File already exists, overwrite?"), std::string::npos);
    // Script 7 would have set this to 1; staying at 100 shows that declining also keeps the
    // download from running.
    EXPECT_EQ(Run("installedScriptRuns"), "100");

    prompts.answers = {true};
    // The install is confirmed first, so the refusal comes from the later steps, and no file may
    // be left behind.
    EXPECT_EQ(Error("sbx.getscript(9, 'other.lua')"), "Invalid Script ID");
    EXPECT_FALSE(std::filesystem::exists("other.lua"));
    prompts.answers = {true};
    EXPECT_EQ(Error("sbx.getscript(7, 'no/such/folder/x.lua')"), "Unable to write to file");
    // The preference and the HTTP start-up are global, so both are undone before the next test.
    Client::Instance().SetPref("Script.Host", Json::Value());
    HttpDone();
}

TEST_F(LuaLegacyTest, DrawingOnTheWindow)
{
    // 629 and 424 are the first coordinates past the right and bottom edges of the window.
    for (const char *line : {"sbx.drawtext(629, 0, 'a')", "sbx.drawtext(-1, 0, 'a')", "sbx.drawpixel(0, 424)",
             "sbx.drawrect(629, 0)"})
        EXPECT_EQ(Error(line).rfind("Screen coordinates out of range (", 0), 0u) << line;
    // The corner is moved in by one pixel before the check, so (628, 0) is reported as (629, 1).
    EXPECT_EQ(Error("sbx.fillrect(628, 0)"), "Screen coordinates out of range (629,1)");

    surface.Clear();
    // The rectangle would run to 640 and is cut at the last column, 628. Its bottom edge lies at y
    // + height, so row 20 is drawn and row 21 is not.
    Run("sbx.drawrect(620, 0, 20, 20, 255, 0, 0)");
    EXPECT_EQ(At(620, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(At(628, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(At(628, 20) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(At(620, 21) & 0xFFFFFF, 0u);

    surface.Clear();
    // The fill leaves out its outline: for a corner at 0 and a size of 10 the pixels 1 to 9 are
    // set, while 0 and 10 stay black.
    Run("sbx.fillrect(0, 0, 10, 10, 0, 255, 0)");
    EXPECT_EQ(At(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(At(1, 1) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(At(9, 9) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(At(10, 10) & 0xFFFFFF, 0u);
    surface.Clear();
    // -1 is a valid corner here, because the first filled pixel is one further in, at (0, 0).
    Run("sbx.fillrect(-1, -1, 10, 10, 0, 0, 255)");
    EXPECT_EQ(At(0, 0) & 0xFFFFFF, 0x0000FFu);

    EXPECT_EQ(Run("sbx.textwidth('ab\\x08wc')"), std::to_string(Graphics::TextWidth(String("ab\x08wc"))));
    // The control character and the letter after it take no width, so only a, b and c are
    // measured.
    EXPECT_EQ(Run("sbx.textwidth('ab\\x08wc') == sbx.textwidth('abc')"), "true");
}

TEST_F(LuaLegacyTest, DialogsWithTheirDefaultTexts)
{
    std::vector<std::string> seen;
    // Replaces the blocking loop of each dialog: it records the texts of labels and buttons, on
    // the window and in its panels, and then cancels.
    ui::SetMainLoop([this, &seen] {
        ui::Window *window = engine.GetWindow();
        std::string texts;
        auto note = [&texts](ui::Component *component) {
            if (auto *label = dynamic_cast<ui::Label *>(component))
                texts += label->GetText().ToUtf8() + "|";
            if (auto *button = dynamic_cast<ui::Button *>(component))
                texts += button->GetText().ToUtf8() + "|";
        };
        for (int i = 0; i < window->ComponentCount(); i++)
        {
            note(window->ComponentAt(i));
            if (auto *panel = dynamic_cast<ui::Panel *>(window->ComponentAt(i)))
                for (int j = 0; j < panel->ChildCount(); j++)
                    note(panel->ChildAt(j));
        }
        seen.push_back(texts);
        Answer(engine, false);
    });
    EXPECT_EQ(Run("sbx.confirm()"), "false");
    ASSERT_EQ(seen.size(), 1u);
    // The title must be the first text found; the default button label is looked for anywhere
    // after it.
    EXPECT_EQ(seen[0].rfind("Title|", 0), 0u) << seen[0];
    EXPECT_NE(seen[0].find("Confirm|"), std::string::npos) << seen[0];
    EXPECT_EQ(Run("type(sbx.input()), #sbx.input()"), "string, 0");
    // The line above calls sbx.input twice, once for each expression, so two more dialogs were
    // shown. A cancelled one gives an empty string, not nil.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[1].find("Title|"), std::string::npos) << seen[1];
    EXPECT_NE(seen[1].find("Enter some text:|"), std::string::npos) << seen[1];
}

TEST_F(LuaLegacyTest, ClipboardFunctionsAreThePlatformOnes)
{
    // Compares the function objects themselves. The names cross over: set_clipboard is
    // clipboardPaste, and it is the one that writes.
    EXPECT_EQ(Run("sbx.get_clipboard == platform.clipboardCopy, sbx.set_clipboard == platform.clipboardPaste"),
        "true, true");
    EXPECT_EQ(Run("sbx.set_clipboard('copied') return sbx.get_clipboard()"), "copied");
}

/*
 * Exercises GameModel through its public calls: what it reads from the preferences when built, how
 * its setters clamp, refuse or pass on values, and what it stores again at the end of its life.
 * Preference and brush files have to be in place before a model is constructed, and a model has to
 * be gone before the stored settings are checked. Notifications are observed with a RecordingView,
 * which lists the calls it gets by name; as AddObserver itself reports the current state, tests of
 * later calls clear that list first. Several tables of cases run against one model, so a case can
 * depend on those before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "GameTestSupport.h"
#include "RecordingView.h"
#include "game/model/Notification.h"
#include "save/GameSave.h"
#include "save/SaveFile.h"
#include "game/brushes/Brush.h"
#include "game/brushes/EllipseBrush.h"
#include "game/model/Favorite.h"
#include "game/model/GameModel.h"
#include "game/model/GameModelObserver.h"
#include "game/model/Menu.h"
#include "game/model/QuickOption.h"
#include "game/tools/Tool.h"
#include "game/brushes/TriangleBrush.h"
#include "rendering/Renderer.h"
#include "sim/NewtonianGravity.h"
#include "sim/Simulation.h"

using gametest::RecordingView;

namespace
{
// Lists the tools of the four slots in slot order. An empty slot becomes "(none)", so it shows up
// in a failed comparison instead of being a null dereference.
std::vector<std::string> Identifiers(GameModel &model)
{
    std::vector<std::string> ids;
    for (int slot = 0; slot < 4; slot++)
    {
        Tool *tool = model.GetActiveTool(slot);
        ids.push_back(tool ? std::string(tool->GetIdentifier()) : std::string("(none)"));
    }
    return ids;
}

class GameModelTest : public gametest::Fixture
{
};
}

TEST_F(GameModelTest, StartsWithTheDefaultsInAnEmptyDataDirectory)
{
    GameModel model(*client);
    EXPECT_EQ(Identifiers(model),
              (std::vector<std::string>{"DEFAULT_PT_DUST", "DEFAULT_PT_NONE", "DEFAULT_UI_SAMPLE", "DEFAULT_PT_NONE"}));
    EXPECT_EQ(model.GetActiveMenu(), 8);
    // At the start the last used tool is the one in slot 0.
    EXPECT_EQ(model.GetLastTool(), model.GetActiveTool(0));
    EXPECT_EQ(model.GetToolList(), model.GetMenuList()[8]->GetToolList());

    Renderer *ren = model.GetRenderer();
    EXPECT_EQ(ren->GetColourMode(), COLOUR_DEFAULT);
    EXPECT_EQ(ren->GetRenderModes(), (std::vector<uint32_t>{RENDER_FIRE, RENDER_EFFE, RENDER_BASC}));
    EXPECT_TRUE(ren->GetDisplayModes().empty());
    EXPECT_FALSE(model.GetGravityGrid());
    EXPECT_TRUE(model.GetDecoration());
    EXPECT_EQ(model.GetEdgeMode(), 0);
    EXPECT_FALSE(model.GetNewtonianGravity());
    EXPECT_FALSE(model.GetAHeatEnable());
    EXPECT_EQ(model.GetSimulation()->prettyZozuve, 0);
    EXPECT_EQ(model.GetColourSelectorColour(), ui::Colour(200, 100, 50, 255));
    EXPECT_EQ(model.GetUndoHistoryLimit(), 5u);
    EXPECT_FALSE(Favorite::Ref().AnyFavorites());
    // -1 stands for no preset selected.
    EXPECT_EQ(model.GetActiveColourPreset(), -1);
    ASSERT_EQ(model.GetColourPresets().size(), 8u);
    EXPECT_EQ(model.GetColourPresets()[1], ui::Colour(0, 255, 255));

    // The brushes: ellipse, rectangle, triangle, each of radius 4.
    std::vector<Brush *> brushes = model.GetBrushList();
    ASSERT_EQ(brushes.size(), 3u);
    EXPECT_NE(dynamic_cast<EllipseBrush *>(brushes[0]), nullptr);
    EXPECT_NE(dynamic_cast<TriangleBrush *>(brushes[2]), nullptr);
    EXPECT_EQ(model.GetBrush(), brushes[0]);
    // Radius is compared in both directions; the rectangle is checked by this alone, the other two
    // by their class.
    EXPECT_EQ(brushes[1]->GetRadius(), (BrushPoint{4, 4}));

    // The decoration menu has its own set.
    model.SetActiveMenu(GameModel::DecorationMenu);
    EXPECT_EQ(Identifiers(model), (std::vector<std::string>{"DEFAULT_DECOR_SET", "DEFAULT_DECOR_CLR",
                                                            "DEFAULT_UI_SAMPLE", "DEFAULT_PT_NONE"}));
    model.SetActiveMenu(3);
    // Leaving the decoration menu brings back the ordinary set with its own choice in slot 0. The
    // two sets are kept apart, and switching menus loses neither.
    EXPECT_EQ(Identifiers(model)[0], "DEFAULT_PT_DUST");
}

TEST_F(GameModelTest, QuickOptionsShowTheSettingsAndOnlyDecorationsStartsOn)
{
    GameModel model(*client);
    // The argument is what the console option calls; null is allowed and still gives the full list
    // of options.
    model.BuildQuickOptionMenu(nullptr);
    std::string icons, on;
    for (QuickOption *option : model.GetQuickOptions())
    {
        icons += std::string(option->GetIcon().ToUtf8());
        if (option->GetToggle())
            on += std::string(option->GetIcon().ToUtf8());
    }
    // The position of a letter is the index used in the cases below: G is 1, D is 2 and A is 4.
    EXPECT_EQ(icons, "PGDNAC");
    EXPECT_EQ(on, "D");

    // Each setting option changes its setting; the sand effect alone shows no tip.
    struct Case
    {
        size_t option;
        const char *tip;
    };
    const Case cases[] = {{0, ""}, {1, "Gravity Grid: On"}, {2, "Decorations Layer: Off"}, {4, "Ambient Heat: On"}};
    for (const Case &c : cases)
    {
        // The tip is emptied before each option, so an empty tip afterwards means that this option
        // set none, not that an old one happened to match.
        model.SetInfoTip("");
        QuickOption *option = model.GetQuickOptions()[c.option];
        const bool before = option->GetToggle();
        option->Perform();
        // The toggle reads the setting itself rather than a stored copy, so it must turn around as
        // soon as the option is performed.
        EXPECT_NE(option->GetToggle(), before) << c.option;
        EXPECT_EQ(model.GetInfoTip(), String(c.tip)) << c.option;
    }
    // The test deletes the options it had built. The model's list holds dangling pointers after
    // this, so nothing may use it again.
    for (QuickOption *option : model.GetQuickOptions())
        delete option;
}

TEST_F(GameModelTest, TheConsoleOptionCallsWhatItWasGivenAndAnObserverHearsOfTheRebuild)
{
    // An observer of the model's own kind, not a view: it hears only what it overrides.
    struct QuickOptionCounter : GameModelObserver
    {
        int rebuilt = 0;
        void NotifyQuickOptionsChanged(GameModel *) override { rebuilt++; }
    };
    GameModel model(*client);
    QuickOptionCounter observer;
    model.AddObserver(&observer);
    // Adding an observer already reports the options once, before anything is rebuilt, so the
    // counts below start from 1.
    EXPECT_EQ(observer.rebuilt, 1);

    int shown = 0;
    // The callback captures shown by reference and is kept by the console option, so shown has to
    // outlive any use of that option.
    model.BuildQuickOptionMenu([&] { shown++; });
    EXPECT_EQ(observer.rebuilt, 2);
    // A copy of the pointers as they are after this build; it is not used again once the menu is
    // rebuilt below.
    const std::vector<QuickOption *> options = model.GetQuickOptions();
    ASSERT_EQ(options.size(), 6u);
    QuickOption *console = options[5];
    ASSERT_EQ(console->GetIcon(), String("C"));
    // The console option is a plain action without a state, so its toggle stays off.
    EXPECT_FALSE(console->GetToggle());
    console->Perform();
    console->Perform();
    EXPECT_EQ(shown, 2);

    // Without a way to show the console the option does nothing.
    model.BuildQuickOptionMenu(nullptr);
    EXPECT_EQ(observer.rebuilt, 3);
    // The console option must still be listed once. Counting it keeps the check on shown from
    // passing merely because there was nothing to perform.
    int consoles = 0;
    for (QuickOption *option : model.GetQuickOptions())
        if (option->GetIcon() == "C")
        {
            consoles++;
            option->Perform();
        }
    EXPECT_EQ(consoles, 1);
    EXPECT_EQ(shown, 2);
    for (QuickOption *option : model.GetQuickOptions())
        delete option;
}

TEST_F(GameModelTest, StoredValuesAreClampedOrRefused)
{
    struct Case
    {
        const char *prefs;
        unsigned undoLimit;
        ui::Colour colour;
        int edgeMode;
        uint32_t colourMode;
    };
    // Numbers out of range end at the upper limit, negative ones too: a limit of 500 or -1 gives
    // 200, red 300 and green -1 both give 255. A value of the wrong type, such as blue "x", keeps
    // the default 50, while alpha 0 is in range and is kept.
    const Case cases[] = {
        {R"({"Simulation":{"UndoHistoryLimit":500}})", 200, {200, 100, 50, 255}, 0, 0},
        {R"({"Simulation":{"UndoHistoryLimit":-1}})", 200, {200, 100, 50, 255}, 0, 0},
        {R"({"Simulation":{"UndoHistoryLimit":17}})", 17, {200, 100, 50, 255}, 0, 0},
        {R"({"Decoration":{"Red":300,"Green":-1,"Blue":"x","Alpha":0}})", 5, {255, 255, 50, 0}, 0, 0},
        // A mode no renderer or field knows keeps the default; a known one is taken.
        {R"({"Simulation":{"EdgeMode":7},"Renderer":{"ColourMode":3}})", 5, {200, 100, 50, 255}, 0, 0},
        {R"({"Simulation":{"EdgeMode":-1},"Renderer":{"ColourMode":4294967295}})", 5, {200, 100, 50, 255}, 0, 0},
        {R"({"Simulation":{"EdgeMode":2},"Renderer":{"ColourMode":4}})", 5, {200, 100, 50, 255}, 2, 4},
    };
    for (const Case &c : cases)
    {
        // The preferences must be in place before the model is built, because it reads them in its
        // constructor.
        WritePreferences(c.prefs);
        GameModel model(*client);
        EXPECT_EQ(model.GetUndoHistoryLimit(), c.undoLimit) << c.prefs;
        EXPECT_EQ(model.GetColourSelectorColour(), c.colour) << c.prefs;
        EXPECT_EQ(model.GetEdgeMode(), c.edgeMode) << c.prefs;
        // The model's own setting and the field's mode are separate values; at the start both have
        // to agree.
        EXPECT_EQ(model.GetSimulation()->edgeMode, c.edgeMode) << c.prefs;
        EXPECT_EQ(model.GetRenderer()->GetColourMode(), c.colourMode) << c.prefs;
    }
}

TEST_F(GameModelTest, ModeListsFromThePreferences)
{
    WritePreferences(R"({"Renderer":{"RenderModes":[],"DisplayModes":[2],"GravityField":true,"Decorations":false},
                         "Simulation":{"AmbientHeat":1,"PrettyZozuve":1}})");
    GameModel model(*client);
    // An empty list of render modes counts as none given and falls back to the three defaults,
    // whereas the single display mode given is taken as it is.
    EXPECT_EQ(model.GetRenderer()->GetRenderModes(), (std::vector<uint32_t>{RENDER_FIRE, RENDER_EFFE, RENDER_BASC}));
    EXPECT_EQ(model.GetRenderer()->GetDisplayModes(), (std::vector<uint32_t>{DISPLAY_AIRP}));
    EXPECT_TRUE(model.GetGravityGrid());
    EXPECT_FALSE(model.GetDecoration());
    EXPECT_TRUE(model.GetAHeatEnable());
    EXPECT_EQ(model.GetSimulation()->prettyZozuve, 1);
}

TEST_F(GameModelTest, ShutdownStoresTheSettings)
{
    {
        // The settings are read back only after this scope has destroyed the model, so the test
        // covers what is left behind at shutdown.
        GameModel model(*client);
        // The setter limits the value as loading does: 500 is stored as 200 below.
        model.SetUndoHistoryLimit(500);
        model.SetAHeatEnable(true);
        model.SetEdgeMode(1);
        model.GetRenderer()->SetDisplayModes({DISPLAY_AIRV});
    }
    client->WritePrefs();
    Json::Value prefs = gametest::ReadPreferenceFile();
    // The colour was never set here, so its defaults are written out along with the changed
    // settings.
    EXPECT_EQ(prefs["Decoration"]["Red"].asInt(), 200);
    EXPECT_EQ(prefs["Decoration"]["Green"].asInt(), 100);
    EXPECT_EQ(prefs["Decoration"]["Blue"].asInt(), 50);
    EXPECT_EQ(prefs["Decoration"]["Alpha"].asInt(), 255);
    EXPECT_EQ(prefs["Simulation"]["UndoHistoryLimit"].asUInt(), 200u);
    EXPECT_EQ(prefs["Simulation"]["AmbientHeat"].asInt(), 1);
    EXPECT_EQ(prefs["Simulation"]["EdgeMode"].asInt(), 1);
    EXPECT_EQ(prefs["Simulation"]["NewtonianGravity"].asInt(), 0);
    EXPECT_FALSE(prefs["Renderer"]["GravityField"].asBool());
    EXPECT_TRUE(prefs["Renderer"]["Decorations"].asBool());
    ASSERT_EQ(prefs["Renderer"]["RenderModes"].size(), 3u);
    EXPECT_EQ(prefs["Renderer"]["RenderModes"][1].asUInt(), RENDER_EFFE);
    ASSERT_EQ(prefs["Renderer"]["DisplayModes"].size(), 1u);
    EXPECT_EQ(prefs["Renderer"]["DisplayModes"][0].asUInt(), DISPLAY_AIRV);
    EXPECT_EQ(prefs["Favorites"].size(), 0u);

    // What was stored is what the next start reads.
    client = std::make_unique<Client>();
    // A new client and a new model start from the file alone, with nothing carried over in memory.
    GameModel again(*client);
    EXPECT_EQ(again.GetUndoHistoryLimit(), 200u);
    EXPECT_EQ(again.GetEdgeMode(), 1);
    EXPECT_EQ(again.GetRenderer()->GetDisplayModes(), (std::vector<uint32_t>{DISPLAY_AIRV}));
}

TEST_F(GameModelTest, ObserversAreToldOfEverythingOnceWhenAdded)
{
    GameModel model(*client);
    RecordingView view;
    model.AddObserver(&view);
    // The whole list is compared, so the order of the calls is fixed as well as their number.
    // InfoTip, ActiveTools, Notifications and PlaceSave, which other tests receive, are not sent
    // on adding.
    EXPECT_EQ(view.calls, (std::vector<std::string>{
                              "Simulation", "Renderer", "Paused", "Save", "Brush", "MenuList", "ToolList", "User",
                              "Zoom", "ColourVisibility", "ColourColour", "ColourPresets", "ColourActivePreset",
                              "QuickOptions", "LastTool"}));
}

TEST_F(GameModelTest, SettersTellTheViewsOnlyOfChanges)
{
    GameModel model(*client);
    RecordingView view;
    model.AddObserver(&view);

    struct Case
    {
        const char *what;
        std::function<void()> change;
        std::vector<std::string> calls;
    };
    // The cases build on each other: decoration starts on, so setting it to true is no change, and
    // menu 15 entered twice reports ActiveTools only the first time, when the set of slots
    // changes. With 16 menus, four slots and eight presets, the indices 16, 4 and 8 are the first
    // invalid ones and are ignored without a call.
    const std::vector<Case> cases = {
        {"decoration unchanged", [&] { model.SetDecoration(true); }, {}},
        {"decoration off", [&] { model.SetDecoration(false); }, {"InfoTip"}},
        {"gravity grid unchanged still tips", [&] { model.SetGravityGrid(false); }, {"InfoTip"}},
        {"brush", [&] { model.SetBrushID(1); }, {"Brush"}},
        {"same last tool", [&] { model.SetLastTool(model.GetLastTool()); }, {}},
        {"menu into decoration", [&] { model.SetActiveMenu(15); }, {"ToolList", "ActiveTools"}},
        {"menu within the same set", [&] { model.SetActiveMenu(15); }, {"ToolList"}},
        {"menu out of range", [&] { model.SetActiveMenu(16); }, {}},
        {"slot out of range", [&] { model.SetActiveTool(4, nullptr); }, {}},
        {"selector visibility", [&] { model.SetColourSelectorVisibility(true); }, {"ColourVisibility"}},
        {"selector visibility unchanged", [&] { model.SetColourSelectorVisibility(true); }, {}},
        {"preset with none selected", [&] { model.SetPresetColour(ui::Colour(1, 2, 3)); }, {}},
        {"preset out of range", [&] { model.SetActiveColourPreset(8); }, {}},
        {"paused", [&] { model.SetPaused(true); }, {"Paused"}},
        {"zoom", [&] { model.SetZoomSize(16); }, {"Zoom"}},
    };
    for (const Case &c : cases)
    {
        // Clearing here drops the calls of AddObserver and of the previous case, so each
        // comparison sees only its own change.
        view.calls.clear();
        c.change();
        EXPECT_EQ(view.calls, c.calls) << c.what;
    }
    // The refused menu 16 has left the last valid choice in place.
    EXPECT_EQ(model.GetActiveMenu(), 15);
}

TEST_F(GameModelTest, BrushIndexWrapsAroundTheList)
{
    GameModel model(*client);
    const unsigned count = unsigned(model.GetBrushList().size());
    // The index is taken modulo the number of brushes: with the three built-in ones, 3 becomes 0
    // and 5 becomes 2.
    model.SetBrushID(count);
    EXPECT_EQ(model.GetBrushID(), 0);
    model.SetBrushID(count + 2);
    EXPECT_EQ(model.GetBrushID(), 2);
}

TEST_F(GameModelTest, BrushFilesAreLoadedAndBadOnesSkipped)
{
    std::filesystem::create_directory("Brushes");
    // Nine bytes make a 3 by 3 bitmap, which has radius 1 as 2 * 1 + 1 = 3. Ten is not the square
    // of a whole number, so the next file has no valid size.
    std::ofstream("Brushes/square.sxb", std::ios::binary) << std::string(9, char(0xFF));
    std::ofstream("Brushes/broken.sxb", std::ios::binary) << std::string(10, char(0xFF));
    std::ofstream("Brushes/empty.sxb", std::ios::binary);
    // Once a fatal error or a start that never ended: a directory or a FIFO with a brush's name, and a
    // file too large for any brush (sparse: it costs no disk).
    std::filesystem::create_directory("Brushes/directory.sxb");
    // Opening a FIFO for reading normally waits for a writer, and there is none here. A loader
    // that opened it like a file would hang the test.
    ASSERT_EQ(mkfifo("Brushes/fifo.sxb", 0600), 0);
    std::ofstream("Brushes/huge.sxb", std::ios::binary);
    std::filesystem::resize_file("Brushes/huge.sxb", size_t(4096) * 4096 + 1);
    // Capturing has to begin before the model is built, as the brushes are loaded and the messages
    // printed in its constructor.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    GameModel model(*client);
    // Taken only to end the capture; what was written to stderr is not checked.
    testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    // Three built-in brushes and square.sxb. The directory and the FIFO are checked only by this
    // count, the other bad files also by their messages.
    ASSERT_EQ(model.GetBrushList().size(), 4u);
    EXPECT_EQ(model.GetBrushList()[3]->GetRadius(), (BrushPoint{1, 1}));
    EXPECT_NE(out.find("Brushes: Skipping Brushes/broken.sxb. Invalid bitmap size"), std::string::npos) << out;
    EXPECT_NE(out.find("Brushes: Skipping Brushes/empty.sxb. Could not open"), std::string::npos) << out;
    EXPECT_NE(out.find("Brushes: Skipping Brushes/huge.sxb. Could not open: \"Brushes/huge.sxb\" is too large"),
              std::string::npos) << out;
}

TEST_F(GameModelTest, TheLogKeepsTheNewestHundredLines)
{
    GameModel model(*client);
    for (int i = 0; i < 101; i++)
        model.Log(String::FromParts("line ", i), false);
    std::deque<String> log = model.GetLog();
    ASSERT_EQ(log.size(), 100u);
    EXPECT_EQ(log.front(), String("line 100"));
    EXPECT_EQ(log.back(), String("line 1"));

    testing::internal::CaptureStdout();
    model.Log("printed", true);
    model.Log("quiet", false);
    // The second argument decides whether a line also goes to standard output, where it gets a
    // line break.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "printed\n");
}

TEST_F(GameModelTest, UnpausingFinishesAFrameSteppedParticleByParticle)
{
    GameModel model(*client);
    RecordingView view;
    model.AddObserver(&view);
    Simulation *sim = model.GetSimulation();

    // With no frame half done, unpausing has nothing to finish and logs nothing.
    model.SetPaused(false);
    EXPECT_TRUE(view.logLines.empty());

    sim->paused = 1;
    // Puts the field directly into the state that stepping leaves behind: paused, with particle
    // 1000 as the next one to update.
    sim->debugNextParticle = 1000;
    model.SetPaused(false);
    ASSERT_EQ(view.logLines.size(), 1u);
    EXPECT_EQ(view.logLines[0], String("Updated particles from #1000 to end due to unpause"));
    // The position goes back to 0 once the rest of the frame has been run; left at 1000, it would
    // make the next unpause finish the same frame again.
    EXPECT_EQ(sim->debugNextParticle, 0);
    EXPECT_FALSE(model.GetPaused());
}

TEST_F(GameModelTest, ChoosingTheSelectedPresetAgainSelectsTheSetTool)
{
    GameModel model(*client);
    model.SetActiveMenu(GameModel::DecorationMenu);
    // Slot 0 gets a tool other than SET first, otherwise the switch checked below could not be
    // seen.
    model.SetActiveTool(0, model.GetToolFromIdentifier("DEFAULT_DECOR_ADD"));
    // The first choice only selects the preset and leaves the tool alone; choosing it a second
    // time is what puts SET into slot 0.
    model.SetActiveColourPreset(2);
    EXPECT_EQ(model.GetActiveColourPreset(), 2);
    EXPECT_EQ(model.GetActiveTool(0)->GetIdentifier(), "DEFAULT_DECOR_ADD");
    model.SetActiveColourPreset(2);
    EXPECT_EQ(model.GetActiveColourPreset(), 2);
    EXPECT_EQ(model.GetActiveTool(0)->GetIdentifier(), "DEFAULT_DECOR_SET");

    // The colour goes into the selected preset, here number 2. With none selected the same call
    // does nothing, as the setter cases above show.
    model.SetPresetColour(ui::Colour(9, 8, 7));
    EXPECT_EQ(model.GetColourPresets()[2], ui::Colour(9, 8, 7));
}

TEST_F(GameModelTest, ZoomCoordinatesMapIntoTheMagnifiedSquare)
{
    GameModel model(*client);
    model.SetZoomPosition(ui::Point(100, 50));
    model.SetZoomWindowPosition(ui::Point(300, 10));
    // 32 field cells at factor 8 make a window of 256 by 256 pixels, from (300, 10) to (556, 266).
    model.SetZoomSize(32);
    model.SetZoomFactor(8);
    // Hidden: every point unchanged.
    EXPECT_EQ(model.AdjustZoomCoords(ui::Point(310, 20)), ui::Point(310, 20));
    model.SetZoomEnabled(true);
    struct Case
    {
        ui::Point in, out;
    };
    // A point is mapped by its offset in the window divided by the factor, rounded down: 317 - 300
    // = 17, 17 / 8 = 2, so x is 100 + 2 = 102. At offset 256 the result is 100 + 32 = 132. One
    // pixel before the window (299) or past its far edge (557) the point comes back unchanged.
    const Case cases[] = {
        {{300, 10}, {100, 50}},
        {{317, 27}, {102, 52}},
        {{300 + 256, 10 + 256}, {132, 82}}, // the far edge is inside
        {{299, 20}, {299, 20}},
        {{557, 20}, {557, 20}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(model.AdjustZoomCoords(c.in), c.out) << c.in.x << "," << c.in.y;
    // A factor that cannot divide is refused.
    model.SetZoomFactor(0);
    // The refused 0 leaves the previous factor in force.
    EXPECT_EQ(model.GetZoomFactor(), 8);
}

TEST_F(GameModelTest, NewtonianGravityStartsAndStops)
{
    GameModel model(*client);
    model.SetNewtonianGravity(true);
    EXPECT_TRUE(model.GetNewtonianGravity());
    // The tip is set on switching on as well as off, and names the new state.
    EXPECT_EQ(model.GetInfoTip(), String("Newtonian Gravity: On"));
    model.SetNewtonianGravity(false);
    EXPECT_FALSE(model.GetNewtonianGravity());
    EXPECT_EQ(model.GetInfoTip(), String("Newtonian Gravity: Off"));
}

TEST_F(GameModelTest, ASaveFileLoadsIntoTheFieldWithItsModes)
{
    std::vector<char> bytes;
    {
        // The source field lives only in this block; the serialised bytes are all that the rest of
        // the test uses of it.
        auto source = std::make_unique<Simulation>();
        source->CreateBox(10, 10, 19, 14, PT_DUST);
        source->edgeMode = 1;
        source->gravityMode = 2;
        bytes = source->BuildSaveWhole(true)->Serialise();
    }
    ASSERT_FALSE(bytes.empty());
    GameModel model(*client);
    RecordingView view;
    model.AddObserver(&view);
    // Drops the calls made on adding the view, among them a "Save" that would satisfy the check
    // below by itself.
    view.calls.clear();

    SaveFile file("field.sbx");
    auto stored = std::make_unique<GameSave>(bytes);
    // Expanded before paused is set, so that reading the bytes cannot replace the value
    // afterwards.
    stored->Expand();
    stored->paused = true;
    // The file takes over ownership, and stored is null from here on.
    file.SetGameSave(std::move(stored));
    model.SetSaveFile(&file);
    Simulation *sim = model.GetSimulation();
    // The map is indexed by y first, and its entry shifted right by 9 bits is the particle's
    // index. Column 15, row 12 lies inside the box drawn from (10, 10) to (19, 14).
    EXPECT_EQ(sim->parts[sim->pmap[12][15] >> 9].type, PT_DUST);
    EXPECT_TRUE(model.GetPaused());
    EXPECT_EQ(sim->gravityMode, 2);
    EXPECT_EQ(sim->edgeMode, 1);
    EXPECT_EQ(model.GetEdgeMode(), 0); // the user's own setting stays
    ASSERT_NE(model.GetSaveFile(), nullptr);
    // The model keeps a copy of its own, so the caller's file may go out of scope without leaving
    // it a dangling pointer.
    EXPECT_NE(model.GetSaveFile(), &file);
    // Opening a file leaves no save record current.
    EXPECT_EQ(model.GetSave(), nullptr);
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "Save"), view.calls.end());

    model.ClearSimulation();
    EXPECT_EQ(sim->parts[sim->pmap[12][15] >> 9].type, 0);
    // Clearing also takes back the modes that came with the save: both had been changed by it and
    // return to 0.
    EXPECT_EQ(sim->edgeMode, 0);
    EXPECT_EQ(sim->gravityMode, 0);

    // No file: none is current, and the field stays as it is.
    sim->CreatePart(-1, 30, 30, PT_WATR);
    // Null only drops the current file; unlike ClearSimulation it does not touch the particles,
    // which the water placed just before shows.
    model.SetSaveFile(nullptr);
    EXPECT_EQ(model.GetSaveFile(), nullptr);
    EXPECT_EQ(sim->parts[sim->pmap[30][30] >> 9].type, PT_WATR);
}

TEST_F(GameModelTest, NotificationsAndThePlacementSaveTellTheViewEveryTime)
{
    GameModel model(*client);
    RecordingView view;
    model.AddObserver(&view);
    view.calls.clear();

    // Counts the live objects, so that a deletion by the model can be seen from outside. The
    // counter is held by reference and has to outlive the notifications.
    struct Counted : Notification
    {
        int &alive;
        Counted(int &alive_, const char *text) : Notification(String(text)), alive(alive_) { alive++; }
        ~Counted() override { alive--; }
    };
    int alive = 0;
    auto *first = new Counted(alive, "first");
    auto *second = new Counted(alive, "second");
    model.AddNotification(first);
    model.AddNotification(second);
    // This one is on the stack and must not be deleted by the model, which is what
    // RemoveNotification does with the listed ones.
    Counted stranger(alive, "not listed");
    model.RemoveNotification(&stranger); // not in the list: nothing is deleted, the view still hears
    // The first, the second and the stranger are all still alive.
    EXPECT_EQ(alive, 3);
    model.RemoveNotification(first);
    EXPECT_EQ(alive, 2);
    ASSERT_EQ(model.GetNotifications().size(), 1u);
    EXPECT_EQ(model.GetNotifications()[0], second);
    // Two additions and two removals make four calls, including the removal that found nothing.
    EXPECT_EQ(view.calls, (std::vector<std::string>(4, "Notifications")));

    view.calls.clear();
    GameSave stamp(2, 2);
    model.SetPlaceSave(&stamp);
    GameSave *kept = model.GetPlaceSave();
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, &stamp); // a copy
    // Freeing the old save before copying the new one would destroy the very object being passed
    // in, so this case has to leave it alone.
    model.SetPlaceSave(kept); // its own pointer: kept as it is
    EXPECT_EQ(model.GetPlaceSave(), kept);
    model.SetPlaceSave(nullptr);
    EXPECT_EQ(model.GetPlaceSave(), nullptr);
    // One call for each SetPlaceSave: the copy, the unchanged pointer and the null.
    EXPECT_EQ(view.calls, (std::vector<std::string>(3, "PlaceSave")));
    // The model leaves the notifications to the game controller, which deletes them at shutdown.
    model.RemoveNotification(second);
    // Only the stranger is left, and it ends with the scope, before alive does, since locals are
    // destroyed in reverse order.
    EXPECT_EQ(alive, 1);
}

/*
 * Checks that the options screen writes each setting to the place that owns it (simulation, engine
 * or preferences) and shows what is stored there. Most tests open the view through its controller
 * and click real controls, then read the owner directly instead of trusting the control. Others
 * build views alone or attach them to a model, to check the scale choices and the refresh of
 * several views. The last part covers opening the data folder, with a small script put on the
 * search path in place of the desktop's opener. The engine and the environment are shared by the
 * whole process, so what a test changes there has to be put back.
 */
#include "ScreenTestSupport.h"

#include "screens/local/OptionsController.h"
#include "screens/local/OptionsModel.h"
#include "screens/local/OptionsView.h"
#include "sim/Air.h"
#include "sim/SimulationData.h"
#include "sim/NewtonianGravity.h"
#include "sim/Simulation.h"
#include "core/ImageWriters.h"
#include "ui/Button.h"
#include "ui/Checkbox.h"
#include "ui/DropDown.h"
#include "ui/Keys.h"

#include <fstream>
#include <functional>

namespace
{
class OptionsScreenTest : public screentest::Fixture
{
public:
    int exits = 0;
    // Holds the screen open: the view pointer that Open returns is good only until this is reset
    // or replaced.
    std::unique_ptr<OptionsController> controller;

    void SetUp() override
    {
        screentest::Fixture::SetUp();
        // The engine outlives a single test, so each one starts from known values. Later checks
        // count on them: one click turns full screen on and fast quit off.
        engine.SetScale(1);
        engine.SetResizable(false);
        engine.SetFullscreen(false);
        engine.SetAltFullscreen(false);
        engine.SetFastQuit(true);
        engine.SetMaxSize(1920, 1080);
    }
    void TearDown() override
    {
        // Goes first, because the controller was built on the game and the client that the base
        // fixture provides.
        controller.reset();
        engine.SetScale(1);
        engine.SetResizable(false);
        engine.SetFullscreen(false);
        engine.SetAltFullscreen(false);
        engine.SetFastQuit(true);
        screentest::Fixture::TearDown();
    }
    OptionsView *Open()
    {
        controller = std::make_unique<OptionsController>(game.get(), new screentest::CountingCallback(exits), *client);
        engine.PushWindow(controller->GetView());
        engine.Tick();
        return static_cast<OptionsView *>(controller->GetView());
    }
    Simulation &Sim() { return *game->GetSimulation(); }
};

TEST_F(OptionsScreenTest, EachBoxWritesWhereItsValueLivesAndFollowsIt)
{
    struct Case
    {
        const char *name;
        // A pointer to member lets the table name a checkbox before any view exists; it is joined
        // to the open view inside the loop.
        ui::Checkbox *OptionsView::*box;
        // Reads the setting from its owner, never from the box, so a box that only changes its own
        // tick fails.
        std::function<bool(OptionsScreenTest &)> stored;
    };
    // The first row is inverted: a ticked heat box means legacyHeat is 0. The others compare
    // directly.
    const Case cases[] = {
        { "heat simulation", &OptionsView::heatSimulation, [](OptionsScreenTest &t) { return t.Sim().legacyHeat == 0; } },
        { "ambient heat", &OptionsView::ambientHeatSimulation,
          [](OptionsScreenTest &t) { return t.Sim().ambientHeatEnabled == 1; } },
        { "Newtonian gravity", &OptionsView::newtonianGravity,
          [](OptionsScreenTest &t) { return t.Sim().gravity->workerRunning != 0; } },
        { "water equalisation", &OptionsView::waterEqualisation,
          [](OptionsScreenTest &t) { return t.Sim().waterEqualisation == 1; } },
        { "resizable", &OptionsView::resizable, [](OptionsScreenTest &t) { return t.engine.GetResizable(); } },
        { "full screen", &OptionsView::fullscreen, [](OptionsScreenTest &t) { return t.engine.GetFullscreen(); } },
        { "change resolution", &OptionsView::altFullscreen, [](OptionsScreenTest &t) { return t.engine.GetAltFullscreen(); } },
        { "fast quit", &OptionsView::fastQuit, [](OptionsScreenTest &t) { return t.engine.GetFastQuit(); } },
        { "show avatars", &OptionsView::showAvatars,
          [](OptionsScreenTest &t) { return t.client->GetPrefBool("ShowAvatars", true); } },
    };
    OptionsView *view = Open();
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        ui::Checkbox *box = view->*c.box;
        // No starting value is assumed; box and owner only have to agree. The second click puts
        // the setting back, so one row does not disturb the next.
        bool before = box->checked;
        EXPECT_EQ(c.stored(*this), before);
        Click(box);
        EXPECT_EQ(box->checked, !before);
        EXPECT_EQ(c.stored(*this), !before);
        Click(box);
        EXPECT_EQ(box->checked, before);
        EXPECT_EQ(c.stored(*this), before);
    }
    // Unticking heat simulation is what switches the legacy heat on.
    ASSERT_TRUE(view->heatSimulation->checked);
    Click(view->heatSimulation);
    EXPECT_EQ(Sim().legacyHeat, 1);
    EXPECT_EQ(exits, 0);
}

TEST_F(OptionsScreenTest, WindowSettingsGoToThePreferencesInMemoryOnly)
{
    OptionsView *view = Open();
    EXPECT_TRUE(view->showAvatars->checked) << "no stored key means avatars are shown";
    controller->SetScale(2);
    Click(view->fullscreen);
    Click(view->fastQuit);
    EXPECT_EQ(engine.GetScale(), 2);
    EXPECT_EQ(view->scale->SelectedOption().second, 2);
    // Each default passed in these three reads differs from the expected value, so a preference
    // that was never stored cannot pass.
    EXPECT_EQ(client->GetPrefInteger("Scale", 0), 2);
    EXPECT_TRUE(client->GetPrefBool("Fullscreen", false));
    EXPECT_FALSE(client->GetPrefBool("FastQuit", true));
    EXPECT_FALSE(std::filesystem::exists("sablix.pref")) << "the file is the callback's to write";
}

TEST_F(OptionsScreenTest, EdgeModeLoopRebuildsTheBorderAtOnce)
{
    game->SetEdgeMode(1);
    // The border has to be wall first, or finding it erased later would prove nothing.
    ASSERT_EQ(Sim().wallMap[0][0], WL_WALL);
    OptionsView *view = Open();
    EXPECT_EQ(view->edgeMode->SelectedOption().first, String("Solid"));
    controller->SetEdgeMode(2);
    EXPECT_EQ(Sim().edgeMode, 2);
    EXPECT_EQ(game->GetEdgeMode(), 2);
    // No simulation step has run since the mode changed, so the border was rebuilt by the change
    // itself. The next line looks at the opposite edge.
    EXPECT_EQ(Sim().wallMap[0][0], WL_ERASE);
    EXPECT_EQ(Sim().wallMap[CELL_ROWS - 1][CELL_COLUMNS / 2], WL_ERASE);
    EXPECT_EQ(view->edgeMode->SelectedOption().first, String("Loop"));

    controller->SetAirMode(3);
    controller->SetGravityMode(2);
    EXPECT_EQ(Sim().air->airMode, 3);
    EXPECT_EQ(Sim().gravityMode, 2);
    // The numbers belong to their own list: "Off" is 3 for air, while for gravity it is 1 and 2 is
    // "Radial".
    EXPECT_EQ(view->airMode->SelectedOption().first, String("Off"));
    EXPECT_EQ(view->gravityMode->SelectedOption().first, String("Radial"));
}

TEST_F(OptionsScreenTest, ScaleChoicesFollowTheUsableDesktop)
{
    struct Case
    {
        int maxWidth, maxHeight, current;
        std::vector<std::pair<std::string, int>> choices;
    };
    // Height can be the limit: 1920 by 1080 stops at 2, while the narrower but taller 1887 by 1272
    // reaches 3. Scale 1 is offered even at 600 by 400, and a scale in use beyond the limit, such
    // as 4, is added as "current".
    const Case cases[] = {
        { 1920, 1080, 1, { { "1", 1 }, { "2", 2 } } },
        { 1920, 1080, 4, { { "1", 1 }, { "2", 2 }, { "current", 4 } } },
        { 600, 400, 1, { { "1", 1 } } },
        { 1887, 1272, 2, { { "1", 1 }, { "2", 2 }, { "3", 3 } } },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.maxWidth) + "x" + std::to_string(c.maxHeight));
        engine.SetMaxSize(c.maxWidth, c.maxHeight);
        engine.SetScale(c.current);
        // Built after the engine has its values, because the choices are filled in on
        // construction. It needs no controller for that.
        OptionsView view;
        std::vector<std::pair<std::string, int>> got;
        for (auto &option : view.scale->Options())
            got.emplace_back(option.first.ToUtf8(), option.second);
        EXPECT_EQ(got, c.choices);
    }
}

TEST_F(OptionsScreenTest, EveryWayOutClosesOnceAndRunsTheCallback)
{
    struct Case
    {
        const char *name;
        std::function<void(OptionsScreenTest &, OptionsView *)> close;
    };
    const Case cases[] = {
        { "OK", [](OptionsScreenTest &t, OptionsView *v) {
              // The middle of the window's width, 8 pixels above its bottom edge, is on the OK
              // button.
              t.ClickAt(v->position.x + v->size.x / 2, v->position.y + v->size.y - 8); } },
        { "Escape", [](OptionsScreenTest &t, OptionsView *) { t.engine.FeedKeyPress(27, 41, false, false, false, false); } },
        { "Enter", [](OptionsScreenTest &t, OptionsView *) { t.engine.FeedKeyPress(13, 40, false, false, false, false); } },
        { "outside", [](OptionsScreenTest &t, OptionsView *) { t.ClickAt(2, 2); } },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        exits = 0;
        OptionsView *view = Open();
        c.close(*this, view);
        EXPECT_EQ(exits, 1);
        // Closing only marks the controller; it still exists here and is destroyed by its owner
        // two lines on.
        EXPECT_TRUE(controller->HasExited);
        EXPECT_NE(engine.GetWindow(), view);
        controller.reset();
        // Destroying a controller that has already exited must not run the callback a second time.
        EXPECT_EQ(exits, 1);
    }
}

TEST_F(OptionsScreenTest, AChangeRefreshesEveryControlOfEveryView)
{
    OptionsModel model(game.get(), *client);
    // Attached to the model directly, with no controller or window. Being declared after the
    // model, both views are destroyed before it.
    OptionsView first, second;
    model.AddObserver(&first);
    model.AddObserver(&second);
    // Changed behind the screen's back; the next change through the model shows both.
    Sim().waterEqualisation = 1;
    engine.SetResizable(true);
    // Gravity is the only change the model hears of, yet it must make both views read every
    // setting again, the two set directly above included.
    model.SetGravityMode(1);
    for (OptionsView *view : { &first, &second })
    {
        EXPECT_TRUE(view->waterEqualisation->checked);
        EXPECT_TRUE(view->resizable->checked);
        EXPECT_EQ(view->gravityMode->SelectedOption().first, String("Off"));
    }
}
}

#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>

namespace
{
// A stand-in opener that waits on a pipe before it records its argument: the call must come back while
// the opener still runs, and the path must arrive as one argument, spaces and quotes untouched.
TEST(DataFolderOpener, StartsWithoutAShellAndDoesNotWait)
{
    DataDirectory directory;
    std::filesystem::create_directory("bin");
    // Opening a pipe to read waits until someone opens it to write, which holds the script at its
    // first command for as long as the test likes.
    ASSERT_EQ(mkfifo("gate", 0600), 0);
    {
        // The block closes the file before it is run: the text must be flushed, and Linux refuses
        // to execute a file that is still open for writing.
        std::ofstream script("bin/xdg-open");
        script << "#!/bin/sh\nread line < \"" << (directory.path / "gate").string() << "\"\n"
               << "printf '%s|%s' \"$1\" \"$#\" > \"" << (directory.path / "opened").string() << "\"\n";
    }
    std::filesystem::permissions("bin/xdg-open", std::filesystem::perms::owner_all);
    const char *oldPath = getenv("PATH");
    // Copied, since setenv may invalidate what getenv returned. An unset PATH is treated as empty.
    std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", ((directory.path / "bin").string() + ":" + savedPath).c_str(), 1);

    // A shell would split this at the spaces and the semicolon, strip the quotes and expand $HOME.
    // The folder need not exist, as the script only prints the name.
    ByteString folder = "/tmp/a folder; with 'quotes' $HOME";
    ByteString problem = OpenFolderInDesktop(folder);
    // Put back before the first check, so a failed ASSERT cannot leave the changed path to later
    // tests.
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_EQ(problem, "");
    EXPECT_FALSE(std::filesystem::exists("opened")) << "the opener is still waiting";

    // Opening to write waits for the reader in turn, so this works even if the script has not
    // reached its read yet.
    std::ofstream("gate") << "go\n";
    // The shell creates the output file before printf fills it, so existing is not enough and the
    // size is checked too.
    for (int i = 0; i < 5000 && (!std::filesystem::exists("opened") || std::filesystem::file_size("opened") == 0); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::ifstream in("opened");
    std::string opened;
    std::getline(in, opened);
    // The script prints its first argument and then the argument count; "|1" at the end proves
    // that the path was not split.
    EXPECT_EQ(opened, std::string(folder) + "|1");
}
}

namespace
{
// Looks only at the window's direct components, by caption, and returns null if none matches.
ui::Button *DataFolderButton(ui::Window *view)
{
    for (int i = 0; i < view->ComponentCount(); i++)
        if (auto *button = dynamic_cast<ui::Button *>(view->ComponentAt(i)))
            if (button->GetText() == String("Open Data Folder"))
                return button;
    return nullptr;
}

// The button as a person meets it: with an opener the data folder (the working directory) reaches it
// and nothing is shown; without one a message says which command could not be run.
TEST_F(OptionsScreenTest, OpenDataFolderSaysWhenTheOpenerCannotBeRun)
{
    std::filesystem::create_directory("bin");
    const std::string here = std::filesystem::current_path().string();
    // The search path holds this folder alone: the stand-in uses nothing but the shell.
    std::ofstream("bin/xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << here << "/bin/opened'\n";
    std::filesystem::permissions("bin/xdg-open", std::filesystem::perms::owner_all);
    const char *oldPath = getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";

    OptionsView *view = Open();
    ui::Button *button = DataFolderButton(view);
    ASSERT_NE(button, nullptr);
    // Replaces the whole path instead of adding to it. Otherwise the second half could find a real
    // opener once the script is removed.
    setenv("PATH", (here + "/bin").c_str(), 1);
    Click(button);
    // The click does not wait for the opener, so the test polls until the script has written
    // something.
    for (int i = 0; i < 5000 && (!std::filesystem::exists("bin/opened") || std::filesystem::file_size("bin/opened") == 0);
         i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::ifstream in("bin/opened");
    std::string opened;
    std::getline(in, opened);
    EXPECT_EQ(opened, here);
    EXPECT_EQ(engine.GetWindow(), view);

    // The same button is clicked again with the command gone, so the only difference between the
    // two halves is the missing opener.
    std::filesystem::remove("bin/xdg-open");
    Click(button);
    // Restored right after the click and before the checks, which may end the test.
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_NE(engine.GetWindow(), view);
    EXPECT_EQ(screentest::CurrentTexts(),
              (std::vector<std::string>{ "Could not open the data folder", "The command xdg-open could not be run." }));
    engine.Draw();
    const ByteVector png = EncodePNG(*surface.CaptureFrame());
    std::ofstream(SABLIX_TEST_OUTPUT "/screen_data_folder_error.png", std::ios::binary)
        .write(reinterpret_cast<const char *>(png.data()), std::streamsize(png.size()));
    // Return dismisses the message, and the options screen must be on top again, still open.
    engine.FeedKeyPress(ui::KeyReturn, 0, false, false, false, false);
    engine.Tick();
    EXPECT_EQ(engine.GetWindow(), view);
}
}

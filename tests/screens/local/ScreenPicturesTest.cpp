// Pictures of the local screens in the build tree (build/tests/screen_*.png), to be looked at.
#include "ScreenTestSupport.h"

#include "save/GameSave.h"
#include "client/RequestBroker.h"
#include "save/SaveFile.h"
#include "core/ImageWriters.h"
#include "screens/local/FileBrowserActivity.h"
#include "screens/local/LocalBrowserController.h"
#include "screens/local/LocalBrowserView.h"
#include "screens/local/LocalSaveActivity.h"
#include "screens/local/OptionsController.h"
#include "screens/local/RenderController.h"
#include "screens/local/RenderView.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"
#include "sim/SimulationConfig.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace
{
// Puts each screen up in turn over one prepared simulation and writes what the engine draws.
// Nothing compares the pictures; the test fails by itself only when a file cannot be opened or
// fully written.
class ScreenPicturesTest : public screentest::Fixture
{
public:
    void Picture(const char *name)
    {
        // Drawing comes first because the capture reads whatever the surface holds at that moment.
        engine.Draw();
        const ByteVector png = EncodePNG(*surface.CaptureFrame());
        std::FILE *file = std::fopen((std::string(SABLIX_TEST_OUTPUT "/") + name).c_str(), "wb");
        // A failed assertion leaves Picture alone; the calling test goes on to its next screen.
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(std::fwrite(png.data(), 1, png.size(), file), png.size());
        std::fclose(file);
    }
    void Wait(const std::function<bool()> &ready)
    {
        // Gives up after 4000 rounds of at least a millisecond each, and returns the same way
        // whether ready came true or not.
        for (int i = 0; i < 4000 && !ready(); i++)
        {
            RequestBroker::Instance().FlushCompleted();
            engine.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void FillField()
    {
        Simulation &sim = *game->GetSimulation();
        // 400 columns by 25 rows, every second one from 250 to 298, make 10000 calls: sand left of
        // x 300, water from there on.
        for (int x = 100; x < 500; x++)
            for (int y = 250; y < 300; y += 2)
                sim.CreatePart(-1, x, y, x < 300 ? PT_SAND : PT_WATR);
    }
};

TEST_F(ScreenPicturesTest, EachScreen)
{
    FillField();
    {
        // Each block ends its screen's controller or activity before the next screen is pushed.
        OptionsController options(game.get(), nullptr, *client);
        engine.PushWindow(options.GetView());
        engine.Tick();
        Picture("screen_options.png");
    }
    {
        RenderController render(game->GetRenderer(), nullptr);
        engine.PushWindow(render.GetView());
        engine.Tick();
        Picture("screen_render.png");
    }
    {
        SaveFile file(ByteString(""));
        file.SetDisplayName(String("picture"));
        auto save = std::make_unique<GameSave>(CELL_COLUMNS, CELL_ROWS);
        file.SetGameSave(std::move(save));
        auto *activity = new LocalSaveActivity(file, new FileSavedCallback(), *client);
        // The thumbnail arrives some ticks after the activity is made, so a picture taken at once
        // could lack it.
        Wait([&] { return activity->GetThumbnail() != nullptr; });
        Picture("screen_save.png");
        // The activity was made with new and no scope owns it, so it is ended by hand.
        activity->DeleteNow();
    }
    {
        GameSave stamp(10, 6);
        for (int i = 0; i < 7; i++)
            client->AddStamp(&stamp);
        LocalBrowserController stamps(nullptr, *client);
        engine.PushWindow(stamps.GetView());
        // A fixed wait of at least 400 milliseconds, in which finished requests are handed over so
        // that the stamps' pictures can appear.
        for (int i = 0; i < 200; i++)
        {
            RequestBroker::Instance().FlushCompleted();
            engine.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Picture("screen_stamps.png");
    }
    {
        // The relative path falls inside the fixture's private data directory.
        std::filesystem::create_directories("Saves");
        // Mixed case and unsorted, so the picture shows the order the browser puts them in.
        for (const char *name : { "banana", "Apple", "cherry", "date", "elder" })
        {
            std::vector<char> bytes = GameSave(CELL_COLUMNS, CELL_ROWS).Serialise();
            client->WriteFile(bytes, ByteString("Saves/") + name + ".kvs");
        }
        auto *browser = new FileBrowserActivity("Saves/", nullptr, *client);
        for (int i = 0; i < 300; i++)
        {
            RequestBroker::Instance().FlushCompleted();
            engine.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Picture("screen_files.png");
        browser->DeleteNow();
    }
}
}

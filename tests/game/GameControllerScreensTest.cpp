// The controller's way to the other screens: which opener runs with what, the upload records, the
// update offer and server notifications, the desktop-integration question, render presets and a save
// that cannot be opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "support/core/DesktopHome.h"
#include "save/GameSave.h"
#include "save/SaveFile.h"
#include "save/SaveInfo.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/controller/GameScreens.h"
#include "game/view/GameView.h"
#include "game/model/Notification.h"
#include "rendering/Renderer.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"
#include "ui/ConfirmPrompt.h"
#include "ui/ErrorMessage.h"
#include "ui/Label.h"
#include "ui/Panel.h"

namespace
{
class RecordingScreens : public GameScreens
{
public:
    std::vector<std::string> &opened;
    // The last record handed to the upload window.
    std::unique_ptr<SaveInfo> uploaded;
    explicit RecordingScreens(std::vector<std::string> &opened_) : opened(opened_) {}

    void OpenSavePreview(int id, int date, bool instant) override
    {
        opened.push_back("preview " + std::to_string(id) + " " + std::to_string(date) + " " + std::to_string(instant));
    }
    void OpenLogin() override { opened.push_back("login"); }
    void OpenProfile(const ByteString &name) override { opened.push_back("profile " + name); }
    void OpenTags(SaveInfo *save) override { opened.push_back("tags " + std::to_string(save->GetID())); }
    void OpenServerSave(std::unique_ptr<SaveInfo> save, bool saveNow, bool ownVote) override
    {
        uploaded = std::move(save);
        opened.push_back(std::string("upload ") + (saveNow ? "now" : "window") + (ownVote ? " vote" : ""));
    }
    void OpenUpdater() override { opened.push_back("updater"); }
    void OpenLink(const ByteString &address) override { opened.push_back("link " + address); }
};

void CollectTexts(ui::Component *component, std::string &texts)
{
    if (auto *label = dynamic_cast<ui::Label *>(component))
        texts += label->GetText().ToUtf8() + "|";
    if (auto *panel = dynamic_cast<ui::Panel *>(component))
        for (int i = 0; i < panel->ChildCount(); ++i)
            CollectTexts(panel->ChildAt(i), texts);
}

// What the updater's question says after "New version:".
std::string NewVersion(const String &text)
{
    const std::string utf8 = text.ToUtf8();
    const std::string mark = "New version:\n ";
    return utf8.substr(utf8.find(mark) + mark.size());
}

class GameScreensTest : public gametest::Fixture
{
protected:
    std::vector<std::string> opened;
    RecordingScreens *screens = nullptr;
    std::unique_ptr<GameController> controller;
    GameModel *model = nullptr;
    Simulation *sim = nullptr;

    void SetUp() override
    {
        gametest::Fixture::SetUp();
        MakeController();
    }
    void MakeController()
    {
        controller.reset();
        controller = std::make_unique<GameController>(GameController::InterpreterFactory(), *client);
        auto made = std::make_unique<RecordingScreens>(opened);
        screens = made.get();
        controller->SetScreens(std::move(made));
        model = controller->GetModel();
        sim = model->GetSimulation();
        engine.PushWindow(controller->GetView());
    }
    // A fresh client (reading the preference file again) under a fresh controller.
    void Restart()
    {
        controller.reset();
        client = std::make_unique<Client>();
        MakeController();
    }
    void TearDown() override
    {
        while (engine.GetWindow() && engine.GetWindow() != controller->GetView())
            TakeTop();
        controller.reset();
        gametest::Fixture::TearDown();
    }
    // The labels of the window on top, joined by '|'; the window is taken off and deleted unless it is
    // the game screen. Empty when the game screen is on top.
    std::string TakeTop()
    {
        ui::Window *top = engine.GetWindow();
        if (!top || top == controller->GetView())
            return std::string();
        std::string texts;
        for (int i = 0; i < top->ComponentCount(); ++i)
            CollectTexts(top->ComponentAt(i), texts);
        top->CloseIfCurrent();
        delete top;
        return texts;
    }
    void LogIn(int id, const char *name)
    {
        User user(id, name);
        client->SetAuthUser(user);
    }
    void OpenOnline(int id, const char *author)
    {
        SaveInfo record(id, 0, 0, 0, 0, author, String("a save"));
        ASSERT_TRUE(controller->LoadSave(&record));
    }
};
}

TEST_F(GameScreensTest, OpenersGoToTheScreensOnlyWhenTheirConditionsHold)
{
    // No online save: the preview and tag openers have nothing to show.
    controller->OpenSavePreview();
    SaveFile file("Saves/local.kvs");
    controller->LoadSaveFile(&file);
    controller->OpenSavePreview();
    EXPECT_TRUE(opened.empty());
    controller->OpenTags();
    EXPECT_EQ(TakeTop(), "Error|No save open|");

    OpenOnline(0, "someone");
    controller->OpenTags(); // a save that was never uploaded has no tags
    EXPECT_EQ(TakeTop(), "Error|No save open|");
    OpenOnline(1234, "someone");
    controller->OpenSavePreview();
    controller->OpenTags();

    controller->OpenProfile(); // nobody logged in: the login screen instead
    LogIn(9, "sandy");
    controller->OpenProfile();
    EXPECT_EQ(opened, (std::vector<std::string>{"preview 1234 0 0", "tags 1234", "login", "profile sandy"}));
}

TEST_F(GameScreensTest, UploadsNeedAUserAndCarryTheRightRecord)
{
    ASSERT_GE(sim->CreatePart(-1, 50, 50, PT_DUST), 0);
    controller->OpenSaveWindow();
    EXPECT_EQ(TakeTop(), "Error|You need to login to upload saves.|");
    controller->SaveAsCurrent();
    EXPECT_EQ(TakeTop(), "Error|You need to login to upload saves.|");
    EXPECT_TRUE(opened.empty());

    LogIn(9, "sandy");
    model->SetPaused(true);
    controller->OpenSaveWindow(); // no current save: a new record
    ASSERT_NE(screens->uploaded, nullptr);
    EXPECT_EQ(screens->uploaded->GetID(), 0);
    EXPECT_EQ(screens->uploaded->GetUsername(), "sandy");
    ASSERT_NE(screens->uploaded->GetGameSave(), nullptr);
    EXPECT_TRUE(screens->uploaded->GetGameSave()->paused);

    // Another user's save: the upload window with a copy of its record; one's own: uploaded at once.
    OpenOnline(77, "someone");
    controller->SaveAsCurrent();
    ASSERT_NE(screens->uploaded, nullptr);
    EXPECT_EQ(screens->uploaded->GetID(), 77);
    EXPECT_EQ(screens->uploaded->GetUsername(), "someone");
    OpenOnline(78, "sandy");
    controller->SaveAsCurrent();
    EXPECT_EQ(screens->uploaded->GetID(), 78);
    ASSERT_NE(screens->uploaded->GetGameSave(), nullptr);
    // The model's record is a copy: changing the upload's leaves it alone.
    EXPECT_NE(screens->uploaded.get(), model->GetSave());
    EXPECT_EQ(opened, (std::vector<std::string>{"upload window vote", "upload window vote", "upload now"}));
}

TEST_F(GameScreensTest, UpdateOffersBecomeNotificationsThatAskBeforeRunningTheUpdater)
{
    struct Case
    {
        const char *reply;
        const char *message;
    };
    const Case cases[] = {
        {R"({"Updates":{"Stable":{"Major":95,"Minor":0,"Build":9999,"File":"/u"}}})",
         "A new version is available - click here to update"},
        {R"({"Updates":{"Beta":{"Major":93,"Minor":4,"Build":9999,"File":"/u"}}})",
         "A new beta is available - click here to update"},
        {R"({"Updates":{"Snapshot":{"Snapshot":9999,"File":"/u"}}})",
         "A new mod update is available - click here to update"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.reply);
        Restart();
        const std::string reply = c.reply;
        client->ApplyStartupReply(reply.data(), reply.size(), true);
        std::vector<Notification *> shown = model->GetNotifications();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->Message.ToUtf8(), c.message);
    }

    // A click asks first; Cancel does nothing, Continue closes the game screen and starts the updater.
    Notification *offer = model->GetNotifications()[0];
    offer->Action();
    auto *prompt = dynamic_cast<ConfirmPrompt *>(engine.GetWindow());
    ASSERT_NE(prompt, nullptr);
    prompt->Answer(0);
    EXPECT_TRUE(opened.empty());
    delete prompt; // answered outside an event: nobody else deletes it
    offer->Action();
    prompt = dynamic_cast<ConfirmPrompt *>(engine.GetWindow());
    ASSERT_NE(prompt, nullptr);
    prompt->Answer(1);
    EXPECT_EQ(opened, (std::vector<std::string>{"updater"}));
    EXPECT_NE(engine.GetWindow(), controller->GetView());
    delete prompt;
    engine.PushWindow(controller->GetView());
}

TEST_F(GameScreensTest, TheUpdaterQuestionNamesBothVersionsAndTheChangelog)
{
    UpdateInfo beta;
    beta.Type = UpdateBeta;
    beta.Major = 93;
    beta.Minor = 4;
    beta.Build = 345;
    EXPECT_EQ(GameController::UpdateConfirmationText(beta).ToUtf8(),
              "Are you sure you want to run the updater? Please save any changes before updating.\n\n"
              "Current version:\n Mod version 1\nNew version:\n 93 4 Beta, Build 345");
    UpdateInfo stable = beta;
    stable.Type = UpdateStable;
    stable.Changelog = String("Faster water");
    EXPECT_EQ(NewVersion(GameController::UpdateConfirmationText(stable)),
              "93 4 Stable, Build 345\n\nChangelog:\nFaster water");
    UpdateInfo snapshot;
    snapshot.Type = UpdateSnapshot;
    snapshot.Time = 1700000000;
    EXPECT_EQ(NewVersion(GameController::UpdateConfirmationText(snapshot)), "Mod version 1700000000");
}

TEST_F(GameScreensTest, ServerNotificationsOpenTheirLinksThroughTheScreens)
{
    const std::string reply =
        R"({"Notifications":[{"Text":"New contest","Link":"https://sablix.example/c"},{"Text":"Odd","Link":"file:///etc/passwd"}]})";
    client->ApplyStartupReply(reply.data(), reply.size(), true);
    std::vector<Notification *> shown = model->GetNotifications();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->Message.ToUtf8(), "New contest");
    shown[0]->Action();
    EXPECT_EQ(opened, (std::vector<std::string>{"link https://sablix.example/c"}));
    // Closing one removes and deletes it (under the sanitizer a second delete would show).
    controller->RemoveNotification(shown[0]);
    EXPECT_EQ(model->GetNotifications().size(), 1u);
}

TEST_F(GameScreensTest, TheBuiltInLinkOpenerRefusesEverythingButTheWeb)
{
    // The real opener would start the desktop's handler; only the refusal is checked here.
    EXPECT_FALSE(Client::OpenServiceLink("file:///etc/passwd"));
    EXPECT_FALSE(Client::OpenServiceLink("javascript:alert(1)"));

    // Without an opener on the search path a web link is told not to open; a refused one shows nothing.
    std::filesystem::create_directory("empty");
    const std::string path = std::getenv("PATH");
    setenv("PATH", (directory.path / "empty").string().c_str(), 1);
    GameScreens builtIn;
    builtIn.OpenLink("https://sablix.example/c");
    std::string shown = TakeTop();
    builtIn.OpenLink("file:///etc/passwd");
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(shown, "Could not open the link|The command xdg-open could not be run.|");
    EXPECT_EQ(TakeTop(), "");
}

TEST_F(GameScreensTest, AFirstRunAsksOnceAboutTheDesktopIntegration)
{
    std::filesystem::remove("sablix.pref");
    Restart();
    ASSERT_TRUE(client->IsFirstRun());
    controller->Tick();
    EXPECT_EQ(TakeTop(),
              "Install Sablix|Do you wish to install Sablix on this computer?\nThis allows you to open save files "
              "and saves directly from the website.|");
    controller->Tick();
    EXPECT_EQ(TakeTop(), "");
}

// Continue on the question runs the desktop's tools: with them there (in a home of the test's own) the
// installation is reported done; without them (a search path of an empty folder) the message says which
// commands could not be run.
TEST_F(GameScreensTest, TheInstallQuestionReportsWhatTheDesktopToolsDid)
{
    ASSERT_EQ(DesktopHome::MissingTools(), "") << "scripts/install-deps installs xdg-utils";
    auto answerYes = [this] {
        controller->Install();
        auto *prompt = dynamic_cast<ConfirmPrompt *>(engine.GetWindow());
        ASSERT_NE(prompt, nullptr);
        prompt->Answer(1);
        delete prompt; // answered outside an event: nobody else deletes it
    };
    {
        DesktopHome desktop;
        answerYes();
        EXPECT_EQ(TakeTop(), "Installation completed|Success|"); // the message is laid out before its title
        EXPECT_TRUE(std::filesystem::exists(desktop.dataHome / "applications/sablix-sbx.desktop"));
    }
    {
        DesktopHome desktop;
        std::filesystem::create_directory("empty");
        const std::string path = std::getenv("PATH");
        setenv("PATH", (directory.path / "empty").string().c_str(), 1);
        answerYes();
        setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(TakeTop(), "Could not install|The installation did not complete due to an error: the command "
                             "xdg-desktop-menu could not be run; the command xdg-mime could not be run; the command "
                             "xdg-icon-resource could not be run|");
        EXPECT_FALSE(std::filesystem::exists(desktop.dataHome / "applications/sablix-sbx.desktop"));
    }
    // No: nothing runs, nothing is shown.
    controller->Install();
    auto *prompt = dynamic_cast<ConfirmPrompt *>(engine.GetWindow());
    ASSERT_NE(prompt, nullptr);
    prompt->Answer(0);
    delete prompt;
    EXPECT_EQ(TakeTop(), "");
}

TEST_F(GameScreensTest, RenderPresetsSetTheRendererAndNameThemselves)
{
    Renderer *ren = model->GetRenderer();
    for (int preset : {0, 6, 10})
    {
        controller->LoadRenderPreset(preset);
        const RenderPreset &expected = ren->Presets[preset];
        EXPECT_EQ(model->GetInfoTip(), expected.Name);
        EXPECT_EQ(ren->GetRenderModes(), expected.RenderModes);
        EXPECT_EQ(ren->GetDisplayModes(), expected.DisplayModes);
        EXPECT_EQ(ren->GetColourMode(), expected.ColourMode);
    }
    EXPECT_EQ(ren->Presets[6].Name.ToUtf8(), "Heat Display");
    // Outside the presets: nothing changes.
    controller->LoadRenderPreset(11);
    controller->LoadRenderPreset(-1);
    EXPECT_EQ(model->GetInfoTip(), ren->Presets[10].Name);
}

TEST_F(GameScreensTest, ASaveThatCannotBeReadIsRefusedAndLeavesTheFieldAndTheRecord)
{
    ASSERT_GE(sim->CreatePart(-1, 30, 30, PT_WATR), 0);
    SaveFile current("Saves/kept.kvs");
    current.SetGameSave(sim->BuildSaveWhole(true));
    ASSERT_TRUE(controller->LoadSaveFile(&current));
    ASSERT_GE(sim->CreatePart(-1, 31, 30, PT_DUST), 0);

    // Bytes that were whole when read and damaged before the save was opened.
    std::unique_ptr<GameSave> built = sim->BuildSaveWhole(true);
    std::vector<char> bytes = built->Serialise();
    auto broken = std::make_unique<GameSave>(bytes);
    ASSERT_TRUE(broken->NeedsExpand());
    for (size_t i = 12; i < broken->sourceBytes.size(); ++i)
        broken->sourceBytes[i] ^= 0x5A;
    SaveFile file("Saves/broken.kvs");
    file.SetGameSave(std::move(broken));
    EXPECT_FALSE(controller->LoadSaveFile(&file));
    const std::string shown = TakeTop();
    EXPECT_EQ(shown.substr(0, 17), "Cannot open save|");
    EXPECT_GT(shown.size(), 18u); // the reader's reason follows

    EXPECT_EQ(sim->parts[sim->pmap[30][31] >> 9].type, PT_DUST);
    EXPECT_EQ(sim->parts[sim->pmap[30][30] >> 9].type, PT_WATR);
    ASSERT_NE(model->GetSaveFile(), nullptr);
    EXPECT_EQ(model->GetSaveFile()->GetFileName(), "Saves/kept.kvs");
}

// The game screen with the program's screens against the loopback fixture: a save chosen in the online
// browser or a preview opened onto the field (and undone), the child screens deleted once they have
// closed, the options, stamps and local browser handing their results back, the preview's login and
// profile links, and an upload becoming the current save.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "save/GameSave.h"
#include "save/SaveFile.h"
#include "save/SaveInfo.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "online/OnlineScreenTest.h"
#include "screens/ProgramScreens.h"
#include "screens/console/ConsoleController.h"
#include "screens/console/ConsoleView.h"
#include "screens/local/FileBrowserActivity.h"
#include "screens/local/LocalBrowserController.h"
#include "screens/local/LocalBrowserView.h"
#include "screens/local/OptionsController.h"
#include "screens/local/RenderController.h"
#include "screens/local/RenderView.h"
#include "screens/online/LoginController.h"
#include "screens/online/LoginView.h"
#include "screens/online/PreviewController.h"
#include "screens/online/PreviewView.h"
#include "screens/online/ProfileActivity.h"
#include "screens/online/SearchController.h"
#include "screens/online/SearchModel.h"
#include "screens/online/SearchView.h"
#include "screens/online/ServerSaveActivity.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"
#include "ui/ConfirmPrompt.h"
#include "ui/SaveButton.h"
#include "ui/Textbox.h"

using namespace screentest;

namespace
{
// Reads the whole fixture file. When it can't be opened the result is an empty vector and no error
// is raised here.
std::vector<char> FixtureSave()
{
    std::ifstream in(SABLIX_FIXTURES "/save123.kvs", std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a real game controller with the program's screens on the test engine. The controller owns
// the screens, so the raw pointers below are good only until it is reset.
class GameWithScreens : public OnlineScreen
{
protected:
    std::unique_ptr<GameController> controller;
    ProgramScreens *screens = nullptr;
    GameModel *model = nullptr;
    Simulation *sim = nullptr;

    void SetUp() override
    {
        OnlineScreen::SetUp();
        controller = std::make_unique<GameController>();
        auto made = std::make_unique<ProgramScreens>(controller.get());
        // The plain pointer has to be taken before the move on the next line empties the
        // unique_ptr.
        screens = made.get();
        controller->SetScreens(std::move(made));
        model = controller->GetModel();
        sim = model->GetSimulation();
        engine.PushWindow(controller->GetView());
        // The first frame's business (on a first run, the desktop-integration question) out of the way.
        controller->Tick();
        Dismiss();
    }
    void TearDown() override
    {
        // The windows are closed while the controller is still there, since Dismiss compares
        // against its view. Only then are the controller and, last, the base fixture taken down.
        Dismiss();
        controller.reset();
        OnlineScreen::TearDown();
    }
    // Takes every window above the game screen away, as Escape would, and deletes the loose ones.
    void Dismiss()
    {
        // At most ten rounds, so a window that doesn't react to Escape can't hang the test run.
        for (int guard = 0; guard < 10 && engine.GetWindow() != controller->GetView(); ++guard)
        {
            // A newly pushed window takes input only after a tick, so one comes before the key.
            // The tick after the key lets finished screens be deleted.
            engine.Tick();
            Key(27);
            engine.Tick();
        }
    }
    // Hands the fixture save to the server under the given id, so that a later download of that
    // save gets real data. The reply is a malloc buffer the caller owns, hence the free around the
    // call.
    void ServeSave(int id)
    {
        std::vector<char> bytes = FixtureSave();
        int status = 0, length = 0;
        std::free(HttpSimplePost(server.Url("/fixture/save/" + std::to_string(id)).c_str(), bytes.data(),
                                 int(bytes.size()), &status, &length));
        ASSERT_EQ(status, 200);
    }
    // Counts the particles present on the field; a slot of type 0 is empty.
    int Count() const
    {
        int n = 0;
        for (const Particle &p : sim->parts)
            n += p.type != 0;
        return n;
    }
    bool GameOnTop() const { return engine.GetWindow() == controller->GetView(); }
};
}

TEST_F(GameWithScreens, ASaveChosenInTheBrowserOpensOntoTheFieldAndCanBeUndone)
{
    Mode("catalogue");
    ServeSave(7);
    // One particle of dust marks the field before loading. Undo must later bring the count back to
    // exactly 1.
    ASSERT_GE(sim->CreatePart(-1, 20, 20, PT_DUST), 0);
    controller->OpenSearch(String());
    SearchController *browser = screens->GetSearch();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(engine.GetWindow(), browser->GetView());
    ASSERT_TRUE(Deliver([&] { return browser->GetModel()->GetSaveList().size() == 20; }));
    // Asked again while open: the same browser, with the new search.
    controller->OpenSearch(String("sand"));
    EXPECT_EQ(screens->GetSearch(), browser);
    EXPECT_EQ(browser->GetView()->GetSearchField()->GetText().ToUtf8(), "sand");

    browser->OpenSave(7, 0);
    PreviewController *preview = browser->GetActivePreview();
    ASSERT_NE(preview, nullptr);
    // The record and its parsed save are both awaited before the save is asked to open.
    ASSERT_TRUE(Deliver([&] { return preview->GetSaveInfo() && preview->GetSaveInfo()->GetGameSave(); }));
    preview->RequestOpen();
    ASSERT_TRUE(Deliver([&] { return GameOnTop(); }));
    ASSERT_NE(model->GetSave(), nullptr);
    EXPECT_EQ(model->GetSave()->GetID(), 7);
    // Remembered so that redo can be compared with it. It must exceed 1, or undo and redo couldn't
    // be told apart by counting.
    const int loaded = Count();
    EXPECT_GT(loaded, 1);
    // The browser has handed its save over and stays for the next opening.
    engine.Tick();
    EXPECT_EQ(screens->GetSearch(), browser);
    // The save was passed on to the game. Left in the browser, it could be taken for a new choice
    // on a later frame.
    EXPECT_EQ(browser->GetLoadedSave(), nullptr);

    // The dust placed at the start is back, which shows that a snapshot was taken before the save
    // replaced the field.
    controller->HistoryRestore();
    EXPECT_EQ(Count(), 1);
    controller->HistoryForward();
    EXPECT_EQ(Count(), loaded);
}

TEST_F(GameWithScreens, TheBrowserKeepsItsSearchPageSortAndListBetweenOpenings)
{
    Mode("catalogue");
    controller->OpenSearch(String());
    SearchController *browser = screens->GetSearch();
    ASSERT_NE(browser, nullptr);
    SearchModel *search = browser->GetModel();
    SearchView *view = browser->GetView();
    // Waits for an answer that also has saves in it; the flag alone would accept an empty list.
    auto loaded = [&] { return search->GetSavesLoaded() && !search->GetSaveList().empty(); };
    ASSERT_TRUE(Deliver(loaded));
    // As a user: the query typed and sent with Enter, the sort switched, the next page.
    engine.Tick();
    Type("sand");
    Key(13);
    ASSERT_TRUE(Deliver(loaded));
    Click(view->GetSortButton());
    ASSERT_TRUE(Deliver(loaded));
    Click(view->GetNextButton());
    // The page number is checked along with the list, so that the saves of page 1 can't end the
    // wait.
    ASSERT_TRUE(Deliver([&] { return loaded() && search->GetPageNum() == 2; }));
    const std::vector<ui::SaveButton *> shown = view->GetSaveButtons();
    ASSERT_EQ(shown.size(), 20u);
    // With 20 saves on a page, the second page starts with save 21.
    EXPECT_EQ(shown[0]->GetSave()->GetID(), 21);

    Key(27);
    ASSERT_TRUE(GameOnTop());
    // A few frames pass so that a browser marked for deletion would really be gone before the next
    // check.
    Ticks(3);
    EXPECT_EQ(screens->GetSearch(), browser);
    // Drops the requests logged so far. The check at the end then sees just those caused by the
    // second opening.
    Requests();
    controller->OpenSearch(String());
    EXPECT_EQ(screens->GetSearch(), browser);
    EXPECT_EQ(engine.GetWindow(), view);
    Ticks(5);
    EXPECT_EQ(view->GetSearchField()->GetText().ToUtf8(), "sand");
    EXPECT_EQ(view->GetPageTextbox()->GetText().ToUtf8(), "2");
    EXPECT_EQ(search->GetPageNum(), 2);
    EXPECT_EQ(search->GetSort(), "new");
    EXPECT_TRUE(view->GetSortButton()->IsToggled());
    // Comparing the button pointers shows that the very same buttons are still there, not merely
    // an equal list built again.
    EXPECT_EQ(view->GetSaveButtons(), shown);
    EXPECT_TRUE(Requests("/Browse").empty()) << "neither the list nor the tags are asked for again";
}

TEST_F(GameWithScreens, AScreenOpenedAgainWhileCoveredComesToTheTopOnce)
{
    Mode("catalogue");
    ServeSave(7);
    // True when no window is on the stack twice. A screen pushed again while covered would be in
    // there two times and be counted as 2.
    auto once = [&] {
        std::vector<ui::Window *> stack = engine.Stack();
        for (ui::Window *w : stack)
            if (std::count(stack.begin(), stack.end(), w) != 1)
                return false;
        return true;
    };
    controller->OpenSearch(String());
    SearchController *browser = screens->GetSearch();
    ASSERT_TRUE(Deliver([&] { return browser->GetModel()->GetSavesLoaded(); }));
    browser->OpenSave(7, 0);
    PreviewController *preview = browser->GetActivePreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(engine.GetWindow(), preview->GetView());

    // A sign link or a script asks for the browser with its preview on top.
    controller->OpenSearch(String("water"));
    // The browser was under its preview and has been moved above it, not pushed a second time.
    EXPECT_EQ(engine.GetWindow(), browser->GetView());
    EXPECT_TRUE(once());
    EXPECT_EQ(engine.Stack().size(), 4u) << "root, game, preview, browser";
    EXPECT_EQ(browser->GetView()->GetSearchField()->GetText().ToUtf8(), "water");
    // An empty search only brings the browser up and keeps the query; "water" is still expected in
    // the box further down.
    controller->OpenSearch(String());
    EXPECT_TRUE(once());
    EXPECT_EQ(engine.Stack().size(), 4u);

    // Closed, the browser leaves its preview over the game; a save opened from there is still loaded.
    ASSERT_TRUE(Deliver([&] { return browser->GetModel()->GetSavesLoaded(); }));
    engine.Tick();
    Key(27);
    // Closing the browser uncovers the preview, which has to stay usable although its parent is no
    // longer shown.
    ASSERT_EQ(engine.GetWindow(), preview->GetView());
    ASSERT_TRUE(Deliver([&] { return preview->GetSaveInfo() && preview->GetSaveInfo()->GetGameSave(); }));
    preview->RequestOpen();
    ASSERT_TRUE(Deliver([&] { return GameOnTop() && model->GetSave(); }));
    EXPECT_EQ(model->GetSave()->GetID(), 7);
    // The preview is finished and the browser has let go of it, even though the browser itself was
    // closed first.
    EXPECT_EQ(browser->GetActivePreview(), nullptr);
    EXPECT_TRUE(once());

    // Under a dialog that waits for an answer the browser stays where it is, its search unchanged.
    controller->OpenSearch(String());
    // The prompt puts itself on the window stack, so the test keeps no pointer and closes it
    // through Answer.
    new ConfirmPrompt("Question", "Wait", nullptr);
    controller->OpenSearch(String("other"));
    EXPECT_NE(Current<ConfirmPrompt>(), nullptr);
    EXPECT_TRUE(once());
    // The refused call must not change the query either: "other" never reaches the box.
    EXPECT_EQ(browser->GetView()->GetSearchField()->GetText().ToUtf8(), "water");
    Answer(false);
    EXPECT_EQ(engine.GetWindow(), browser->GetView());

    // The console, covered by a window a command opened, comes up again the same way.
    Dismiss();
    controller->ShowConsole();
    ConsoleController *console = screens->GetConsole();
    ASSERT_NE(console, nullptr);
    // Any window over the console will do; the render options stand in for one that a command
    // opened.
    controller->OpenRenderOptions();
    controller->ShowConsole();
    EXPECT_EQ(engine.GetWindow(), console->GetView());
    EXPECT_TRUE(once());
}

TEST_F(GameWithScreens, AnInstantPreviewOpensItsSaveAndIsDeletedAfterwards)
{
    // With true as the last argument the preview opens its save as soon as it has arrived, so
    // there is no RequestOpen here as in the browser test.
    controller->OpenSavePreview(1001, 0, true);
    ASSERT_NE(screens->GetPreview(), nullptr);
    EXPECT_EQ(engine.GetWindow(), screens->GetPreview()->GetView());
    ASSERT_TRUE(Deliver([&] { return GameOnTop(); }));
    ASSERT_NE(model->GetSave(), nullptr);
    EXPECT_EQ(model->GetSave()->GetID(), 1001);
    EXPECT_GT(Count(), 0);
    // The preview is deleted on the frame after it closed, once the game has read its result.
    engine.Tick();
    EXPECT_EQ(screens->GetPreview(), nullptr);

    // Closed without asking to open: the field stays as it is.
    const int before = Count();
    // With false the preview just shows the save. Closing it must leave both the current save 1001
    // and the particles alone.
    controller->OpenSavePreview(1020, 0, false);
    ASSERT_TRUE(Deliver([&] { return screens->GetPreview()->GetSaveInfo() != nullptr; }));
    Dismiss();
    engine.Tick();
    EXPECT_EQ(screens->GetPreview(), nullptr);
    EXPECT_EQ(model->GetSave()->GetID(), 1001);
    EXPECT_EQ(Count(), before);
}

TEST_F(GameWithScreens, FinishedChildrenGoOnTheNextFrameAndOptionsAndTagsAreReplaced)
{
    controller->OpenRenderOptions();
    ASSERT_NE(screens->GetRenderOptions(), nullptr);
    EXPECT_EQ(engine.GetWindow(), screens->GetRenderOptions()->GetView());
    // Exit takes the window off the stack at once, but the controller lives until the next tick.
    // Deleting it earlier would lose the result the game still has to read.
    screens->GetRenderOptions()->Exit();
    EXPECT_TRUE(GameOnTop());
    EXPECT_NE(screens->GetRenderOptions(), nullptr) << "its result is read before it goes";
    engine.Tick();
    EXPECT_EQ(screens->GetRenderOptions(), nullptr);

    controller->OpenLogin();
    ASSERT_NE(screens->GetLogin(), nullptr);
    screens->GetLogin()->Exit();
    engine.Tick();
    EXPECT_EQ(screens->GetLogin(), nullptr);

    // Options stay after closing; opening them again makes new ones. Closing writes the preferences.
    std::filesystem::remove("sablix.pref");
    // The preference file was removed just before, so finding it after the exit proves that
    // closing wrote it.
    controller->OpenOptions();
    OptionsController *first = screens->GetOptions();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(engine.GetWindow(), first->GetView());
    first->Exit();
    engine.Tick();
    EXPECT_EQ(screens->GetOptions(), first);
    EXPECT_TRUE(std::filesystem::exists("sablix.pref"));
    // Comparing the new screen with the first would prove nothing, since the address of a deleted
    // one can be given out again.
    controller->OpenOptions();
    ASSERT_NE(screens->GetOptions(), nullptr);
    EXPECT_EQ(engine.GetWindow(), screens->GetOptions()->GetView());
    Dismiss();

    // Loading the record makes save 1001 the current one before its tags are opened.
    SaveInfo record(1001, 0, 0, 0, 0, "author1001", String("Tagged"));
    ASSERT_TRUE(controller->LoadSave(&record));
    controller->OpenTags();
    ASSERT_NE(screens->GetTags(), nullptr);
    Dismiss();
    EXPECT_TRUE(GameOnTop());
    engine.Tick();
    // Unlike the render options and the login, the tags screen is still held after the tick.
    EXPECT_NE(screens->GetTags(), nullptr);
}

TEST_F(GameWithScreens, AStampChosenInTheStampsBrowserIsPickedUpForPlacing)
{
    ASSERT_GE(sim->CreatePart(-1, 100, 100, PT_STNE), 0);
    // The stone at 100, 100 lies inside the region from 96 to 111, so the stamp has something in
    // it.
    ByteString id = controller->StampRegion({96, 96}, {111, 111}, true);
    ASSERT_FALSE(id.empty());
    controller->OpenStamps();
    LocalBrowserController *stamps = screens->GetStamps();
    ASSERT_NE(stamps, nullptr);
    EXPECT_EQ(engine.GetWindow(), stamps->GetView());
    // GetStamp hands over a file that the test owns and deletes at the end; ChooseStamp is only
    // lent the pointer.
    std::unique_ptr<SaveFile> chosen(Client::Instance().GetStamp(id));
    ASSERT_NE(chosen, nullptr);
    stamps->ChooseStamp(chosen.get());
    ASSERT_TRUE(Deliver([&] { return GameOnTop(); }));
    // The stamp isn't put on the field at once: it waits as the save to be placed.
    ASSERT_NE(model->GetPlaceSave(), nullptr);
    engine.Tick();
    EXPECT_EQ(screens->GetStamps(), nullptr);
}

TEST_F(GameWithScreens, AFileChosenInTheLocalBrowserOpensAfterASnapshot)
{
    std::filesystem::create_directory("Saves");
    {
        std::vector<char> bytes = FixtureSave();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the browser reads the folder.
        std::ofstream("Saves/demo.kvs", std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    controller->OpenLocalBrowse();
    auto *browser = Current<FileBrowserActivity>();
    ASSERT_NE(browser, nullptr);
    // The wait ends with exactly one button shown, which makes the index 0 used below valid.
    ASSERT_TRUE(Deliver([&] { return !browser->IsLoading() && browser->GetShownButtons().size() == 1; }));
    engine.Tick();
    Click(browser->GetShownButtons()[0]);
    ASSERT_TRUE(Deliver([&] { return GameOnTop(); }));
    ASSERT_NE(model->GetSaveFile(), nullptr);
    EXPECT_EQ(model->GetSaveFile()->GetFileName(), "Saves/demo.kvs");
    EXPECT_GT(Count(), 0);
    controller->HistoryRestore();
    // The field was empty before the file was opened, so undo leads back to zero particles.
    EXPECT_EQ(Count(), 0);
}

TEST_F(GameWithScreens, ThePreviewsLoginAndProfileLinksOpenThoseScreens)
{
    // The link must have been set by the game screen before it can be called.
    ASSERT_TRUE(PreviewOpeners::Instance().openLogin);
    PreviewOpeners::Instance().openLogin();
    ASSERT_NE(screens->GetLogin(), nullptr);
    EXPECT_EQ(engine.GetWindow(), screens->GetLogin()->GetView());
    Dismiss();
    PreviewOpeners::Instance().openProfile("author1001");
    EXPECT_NE(Current<ProfileActivity>(), nullptr);
    Dismiss();
    // Without the game screen the links lead nowhere rather than into freed memory.
    controller.reset();
    EXPECT_FALSE(PreviewOpeners::Instance().openLogin);
    EXPECT_FALSE(PreviewOpeners::Instance().openProfile);
    // TearDown asks the controller for its view, so a new one has to be in place by then. The
    // fixture's screens, model and sim still belong to the old controller and must not be used
    // after this point.
    controller = std::make_unique<GameController>();
    engine.PushWindow(controller->GetView());
}

TEST_F(GameWithScreens, AnUploadBecomesTheCurrentSaveWithTheUploadersVote)
{
    LogIn("sandy");
    ASSERT_EQ(model->GetUser().ID, 42);
    ASSERT_GE(sim->CreatePart(-1, 60, 60, PT_DUST), 0);
    controller->OpenSaveWindow();
    auto *dialog = Current<ServerSaveActivity>();
    ASSERT_NE(dialog, nullptr);
    engine.Tick();
    Type("Fresh upload");
    // The server's reply is set before Enter sends the upload. The number after OK becomes the id
    // of the current save.
    CustomBody("OK 777");
    Key(13);
    ASSERT_TRUE(Deliver([&] { return model->GetSave() != nullptr; }));
    EXPECT_EQ(model->GetSave()->GetID(), 777);
    // The uploader's own vote counts from the start: one vote up, and it is theirs.
    EXPECT_EQ(model->GetSave()->GetScoreMine(), 1);
    EXPECT_EQ(model->GetSave()->GetScoreUp(), 1);
    Dismiss();

    // Saving over one's own save again uploads at once and keeps the record's votes as they are.
    CustomBody("OK 777");
    // The current save now has an id and belongs to the user, so no dialog asks for a name. The
    // votes aren't counted up a second time.
    controller->SaveAsCurrent();
    EXPECT_TRUE(Shows("Saving to server..."));
    ASSERT_TRUE(Deliver([&] { return GameOnTop(); }));
    EXPECT_EQ(model->GetSave()->GetID(), 777);
}

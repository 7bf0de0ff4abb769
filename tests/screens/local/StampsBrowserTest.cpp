/*
 * Tests the stamp browser against real stamp files and their index in the fixture's private
 * directory. MakeStamps fills the index through the client, Open builds the controller and pushes
 * its view, and the tests then page, choose, select and delete by wheel, click, key or direct
 * controller calls. Results are read back from the view's buttons, from the controller's chosen
 * stamp and from the client's index. Stamps have to exist before Open for the first page to show
 * them, and view has to be taken anew with every controller.
 */
#include "ScreenTestSupport.h"

#include "save/GameSave.h"
#include "save/SaveFile.h"
#include "screens/local/LocalBrowserController.h"
#include "screens/local/LocalBrowserView.h"
#include "ui/Button.h"
#include "ui/Clipboard.h"
#include "ui/SaveButton.h"
#include "ui/TaskWindow.h"
#include "ui/Textbox.h"

#include <sys/inotify.h>

#include <chrono>
#include <thread>

namespace
{
class StampsBrowserTest : public screentest::Fixture
{
public:
    int exits = 0;
    std::unique_ptr<LocalBrowserController> controller;
    LocalBrowserView *view = nullptr;

    void TearDown() override
    {
        controller.reset();
        screentest::Fixture::TearDown();
    }
    // Newest first, as the index keeps them.
    std::vector<ByteString> MakeStamps(int count)
    {
        // The same small save is added count times, yet each copy gets its own id. The returned
        // ids follow the index, so ids[i] is the stamp expected at place i when the browser opens.
        GameSave save(4, 4);
        for (int i = 0; i < count; i++)
            client->AddStamp(&save);
        return client->GetStamps(0, count);
    }
    void Open()
    {
        controller = std::make_unique<LocalBrowserController>(new screentest::CountingCallback(exits), *client);
        view = controller->GetView();
        engine.PushWindow(view);
        engine.Tick();
    }
    void Wheel(int delta)
    {
        // The point 300, 200 lies over the stamp area. A positive delta pages back and a negative
        // one forward.
        engine.FeedMouseWheel(300, 200, delta);
        engine.Tick();
    }
    std::vector<std::string> Shown() const
    {
        // Words instead of booleans make a failed comparison readable. The order is the one listed
        // beside Controls below, and the expected lists depend on it.
        std::vector<std::string> shown;
        for (ui::Component *c : { (ui::Component *)view->previousButton, (ui::Component *)view->nextButton,
                                  (ui::Component *)view->pageCaption, (ui::Component *)view->pageNumberBox,
                                  (ui::Component *)view->pageCountCaption, (ui::Component *)view->deleteButton,
                                  (ui::Component *)view->rescanButton })
            shown.push_back(c->visible ? "shown" : "hidden");
        return shown;
    }
    // Runs the engine until the task window on top has closed.
    void TickUntilTaskEnds()
    {
        // Stops as soon as the window on top is not a TaskWindow, or after 5000 rounds, so a task
        // that hangs cannot hang the test.
        for (int i = 0; i < 5000 && dynamic_cast<TaskWindow *>(engine.GetWindow()); i++)
        {
            engine.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

using Controls = std::vector<std::string>;
// previous, next, "Page", page box, count caption, "Delete", "Rescan"

TEST_F(StampsBrowserTest, PagesOfTwentyInIndexOrder)
{
    Open();
    EXPECT_EQ(view->pageButtons.size(), 0u);
    EXPECT_EQ(Shown(), (Controls{ "hidden", "hidden", "hidden", "hidden", "hidden", "hidden", "shown" }));
    controller.reset();

    // One more than a page holds: 20 stamps on page 1 and the last, ids[20], alone on page 2.
    std::vector<ByteString> ids = MakeStamps(21);
    Open();
    ASSERT_EQ(view->pageButtons.size(), 20u);
    EXPECT_EQ(view->pageCountCaption->GetText(), String("of 2"));
    EXPECT_EQ(view->pageNumberBox->GetText(), String("1"));
    for (size_t i = 0; i < 20; i++)
        EXPECT_EQ(view->pageButtons[i]->GetSaveFile()->GetFileName(), ids[i]);
    // A button away from the top left corner checks both spacings at once: x 127 leaves room for a
    // 121 wide button beside it, and y 141 for an 85 high one above.
    EXPECT_EQ(view->pageButtons[6]->position, ui::Point(127, 141));
    EXPECT_EQ(view->pageButtons[6]->size, ui::Point(121, 85));
    EXPECT_EQ(Shown(), (Controls{ "hidden", "shown", "shown", "shown", "shown", "hidden", "shown" }));

    Wheel(1);
    EXPECT_EQ(view->pageButtons.size(), 20u) << "wheel up on page 1 stays";
    // Three notches still end on page 2, the last one.
    Wheel(-3);
    ASSERT_EQ(view->pageButtons.size(), 1u);
    EXPECT_EQ(view->pageButtons[0]->GetSaveFile()->GetFileName(), ids[20]);
    EXPECT_EQ(Shown(), (Controls{ "shown", "hidden", "shown", "shown", "shown", "hidden", "shown" }));
    Click(view->previousButton);
    EXPECT_EQ(view->pageButtons.size(), 20u);
}

TEST_F(StampsBrowserTest, ATypedPageIsClampedAndAppliedOnce)
{
    uint32_t now = 1000;
    ui::PlatformHooks hooks;
    // The lambda reads now by reference, so the test moves the clock itself and needs no real
    // waiting.
    hooks.elapsedMilliseconds = [&now] { return now; };
    ui::InstallPlatformHooks(hooks);
    // 41 stamps make pages of 20, 20 and 1. The typed 99 is cut to 3, and a single button is the
    // sign that page 3 is showing.
    MakeStamps(41);
    Open();
    view->pageNumberBox->SetText(String("99"));
    // The number in the box is corrected at once, while the page itself waits for the pause after
    // the last edit.
    view->PageNumberEdited();
    EXPECT_EQ(view->pageNumberBox->GetText(), String("3"));
    now += 600;
    engine.Tick();
    EXPECT_EQ(view->pageButtons.size(), 20u) << "not before the pause";
    // At 600 milliseconds the old page must still be up; at 601 the new one is loaded.
    now += 1;
    engine.Tick();
    EXPECT_EQ(view->pageButtons.size(), 1u);
    EXPECT_EQ(view->pageNumberBox->GetText(), String("3"));

    // 0 and the current page change nothing.
    for (const char *typed : { "0", "3" })
    {
        view->pageNumberBox->SetText(String(typed));
        view->PageNumberEdited();
        // Longer than the pause, so a page change that was wrongly pending would show by now.
        now += 700;
        engine.Tick();
        EXPECT_EQ(view->pageButtons.size(), 1u);
    }
    // The hook refers to the local now, so it has to be replaced before this function returns.
    ui::InstallPlatformHooks(ui::PlatformHooks());
}

TEST_F(StampsBrowserTest, ChoosingClosesAndCtrlKeepsTheIndexOrder)
{
    // A ctrlKey of 0 stands for no key held.
    struct Case
    {
        const char *name;
        int ctrlKey;
        bool moveToFront;
    };
    const Case cases[] = {
        { "plain", 0, true },
        { "left Ctrl", 0x400000E0, false },
        { "right Ctrl", 0x400000E4, false },
    };
    // Made once for all cases. The plain choice asks for a move to the front, yet the later cases
    // still find ids[2] under button 2: the browser reports the wish and leaves the index as it
    // is.
    std::vector<ByteString> ids = MakeStamps(5);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        exits = 0;
        Open();
        if (c.ctrlKey)
        {
            engine.FeedKeyPress(c.ctrlKey, 0, false, false, true, false);
            engine.FeedKeyPress(c.ctrlKey, 0, true, false, true, false); // a repeat changes nothing
        }
        Click(view->pageButtons[2]);
        engine.Tick();
        EXPECT_EQ(exits, 1);
        EXPECT_TRUE(controller->HasExited);
        ASSERT_NE(controller->GetChosenStamp(), nullptr);
        EXPECT_EQ(controller->GetChosenStamp()->GetFileName(), ids[2]);
        EXPECT_NE(controller->GetChosenStamp()->GetGameSave(), nullptr);
        EXPECT_EQ(controller->GetMoveToFront(), c.moveToFront);
        // Click has ticked once already, so this is the third tick since the choice, and the count
        // must not grow.
        engine.Tick();
        EXPECT_EQ(exits, 1) << "the callback runs once";
        // The engine is shared by all cases, so the key is let go before the next one starts.
        if (c.ctrlKey)
            engine.FeedKeyRelease(c.ctrlKey, 0, false, false, false, false);
        controller.reset();
    }

    // Escape chooses nothing.
    exits = 0;
    Open();
    engine.FeedKeyPress(27, 41, false, false, false, false);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(controller->GetChosenStamp(), nullptr);
}

TEST_F(StampsBrowserTest, AStampWhoseFileIsGoneIsChosenAsAFailedLoad)
{
    std::vector<ByteString> ids = MakeStamps(2);
    // Only the file goes. The index still lists the id, so the browser still makes a button for
    // it.
    std::filesystem::remove("stamps/" + std::string(ids[0]) + ".stm");
    Open();
    Click(view->pageButtons[0]);
    engine.Tick();
    // A chosen stamp is therefore no promise of a loaded save: whoever takes it has to check
    // GetGameSave for null and can read the reason from GetLoadError.
    ASSERT_NE(controller->GetChosenStamp(), nullptr);
    EXPECT_EQ(controller->GetChosenStamp()->GetGameSave(), nullptr);
    EXPECT_FALSE(controller->GetChosenStamp()->GetLoadError().empty());
}

TEST_F(StampsBrowserTest, TheDeleteQuestionCountsTheSelection)
{
    struct Case
    {
        int selected;
        const char *message;
    };
    const Case cases[] = {
        { 1, "Are you sure you want to delete 1 stamp?" },
        { 3, "Are you sure you want to delete 3 stamps?" },
    };
    std::vector<ByteString> ids = MakeStamps(3);
    Open();
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.message);
        // Selects ids[0] up to ids[selected - 1]. The extra call for ids[0] must not raise the
        // number in the question, so one selected stamp stays "1 stamp".
        for (int i = 0; i < c.selected; i++)
            controller->SetStampSelected(ids[i], true);
        controller->SetStampSelected(ids[0], true); // once only
        // While something is selected, the delete button takes the place of the paging controls.
        EXPECT_EQ(Shown(), (Controls{ "hidden", "hidden", "hidden", "hidden", "hidden", "shown", "shown" }));
        Click(view->deleteButton);
        EXPECT_TRUE(screentest::CurrentWindowSays("Delete stamps"));
        EXPECT_TRUE(screentest::CurrentWindowSays(c.message));
        // Escape refuses the question. The browser is on top again, but the selection remains
        // until it is cleared.
        engine.FeedKeyPress(27, 41, false, false, false, false);
        engine.Tick();
        EXPECT_EQ(engine.GetWindow(), view);
        controller->ClearSelection();
        EXPECT_EQ(Shown(), (Controls{ "hidden", "hidden", "shown", "shown", "shown", "hidden", "shown" }));
    }
    EXPECT_EQ(client->GetStampsCount(), 3);
}

TEST_F(StampsBrowserTest, DeletingWritesTheIndexOnceAndKeepsWhatCouldNotBeRemoved)
{
    std::vector<ByteString> ids = MakeStamps(21);
    Open();
    // Page 2 holds just ids[20], so deleting that stamp later leaves the browser on a page that no
    // longer exists.
    Wheel(-1);
    ASSERT_EQ(view->pageButtons.size(), 1u);
    // A stamp file that cannot be unlinked: a directory with something in it.
    std::string stuck = "stamps/" + std::string(ids[1]) + ".stm";
    std::filesystem::remove(stuck);
    std::filesystem::create_directories(stuck + "/inside");

    // Non-blocking, so the reading loop further down ends when no events are left instead of
    // waiting for more.
    int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // Watching starts after the stamps were made, so their own index writes are not counted. The
    // two events cover a file renamed into place and one written directly.
    ASSERT_GE(inotify_add_watch(watch, "stamps", IN_MOVED_TO | IN_CLOSE_WRITE), 0);

    // The selection spans both pages: ids[20] from the second, the other two from the first.
    controller->SetStampSelected(ids[20], true);
    controller->SetStampSelected(ids[0], true);
    controller->SetStampSelected(ids[1], true);
    controller->RemoveSelected();
    engine.Tick();
    ASSERT_TRUE(screentest::CurrentWindowSays("delete 3 stamps?"));
    // Enter confirms, and a task window then covers the browser while the files are removed.
    engine.FeedKeyPress(13, 40, false, false, false, false);
    engine.Tick();
    EXPECT_NE(engine.GetWindow(), view);
    TickUntilTaskEnds();
    // The failure is reported over the browser.
    for (int i = 0; i < 50 && !screentest::CurrentWindowSays("Could not delete"); i++)
        engine.Tick();
    EXPECT_TRUE(screentest::CurrentWindowSays(std::string(ids[1])));
    engine.FeedKeyPress(13, 40, false, false, false, false);
    engine.Tick();

    int indexWrites = 0;
    // The buffer is read as inotify_event records, so it needs their alignment.
    alignas(inotify_event) char buffer[4096];
    // One read can return several records, each a header followed by len bytes of name; a len of 0
    // means there is no name. Stepping by both sizes reaches the next record.
    for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;)
        for (char *p = buffer; p < buffer + got;)
        {
            auto *event = reinterpret_cast<inotify_event *>(p);
            if (event->len && std::string(event->name) == "stamps.def")
                indexWrites++;
            p += sizeof(inotify_event) + event->len;
        }
    close(watch);
    EXPECT_EQ(indexWrites, 1);

    // Two of the three selected stamps went, 21 - 2 = 19. With ids[0] gone, the stuck ids[1] is
    // first in the index.
    EXPECT_EQ(client->GetStampsCount(), 19);
    std::vector<ByteString> left = client->GetStamps(0, 20);
    EXPECT_EQ(left[0], ids[1]) << "the stamp that stayed keeps its id";
    EXPECT_FALSE(std::filesystem::exists("stamps/" + std::string(ids[0]) + ".stm"));
    EXPECT_TRUE(controller->HasExited == false);
    // Still on page 2, now past the end: empty, with both page buttons.
    EXPECT_EQ(view->pageButtons.size(), 0u);
    EXPECT_EQ(Shown(), (Controls{ "shown", "shown", "hidden", "hidden", "hidden", "hidden", "shown" }));
    EXPECT_EQ(view->pageCountCaption->visible, false);
}
}

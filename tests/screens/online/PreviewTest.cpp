// The save preview against the loopback fixture: what it asks for, what it draws, the 404 rule, comment
// paging and posting, the comment input's growth and warnings, favourite, report and open.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/RequestBroker.h"
#include "support/http/TrickleServer.h"
#include "save/GameSave.h"
#include "save/SaveInfo.h"
#include "screens/ControllerCallback.h"
#include "screens/online/PreviewController.h"
#include "screens/online/PreviewModel.h"
#include "screens/online/PreviewView.h"
#include "ui/Button.h"
#include "ui/ScrollPanel.h"
#include "BrowserScreenTest.h"

namespace
{
using browsetest::OnlineScreen;
using List = std::vector<std::string>;
constexpr int W = PreviewView::Width;
constexpr int H = PreviewView::Height;

// What the callback saw at the moment of exit. It lives in the fixture because the callback itself
// is handed over with new, and the test keeps no pointer to it.
struct ExitRecord
{
    int exits = 0;
    bool openRequested = false;
    bool hadSave = false;
};

// Notes the controller's state while it is exiting. The callback has to exist before the
// controller it asks, so it holds a reference to the fixture's pointer, which Open fills in once
// the controller is built.
class RecordingCallback : public ControllerCallback
{
public:
    RecordingCallback(ExitRecord &record_, PreviewController *&controller_) : record(record_), controller(controller_) {}
    void ControllerExit() override
    {
        record.exits++;
        record.openRequested = controller->GetOpenRequested();
        // Both links are checked because a preview can be closed before its record or its data has
        // arrived; hadSave is then false.
        record.hadSave = controller->GetSaveInfo() && controller->GetSaveInfo()->GetGameSave();
    }

private:
    ExitRecord &record;
    PreviewController *&controller;
};

class Preview : public OnlineScreen
{
protected:
    std::unique_ptr<PreviewController> controller;
    // Read by the callback through its reference. Until Open sets it, it still has its earlier
    // value, so an exit reported from inside the controller's constructor would ask the wrong
    // object or null.
    PreviewController *raw = nullptr;
    ExitRecord exitRecord;

    // Opens a preview as the browser would and returns its view. A date of 0 asks for the current
    // version, and instant asks for opening without comments. No tick is run here, so the caller
    // decides how far loading gets.
    PreviewView *Open(int id, int date = 0, bool instant = false)
    {
        controller = std::make_unique<PreviewController>(id, date, instant, new RecordingCallback(exitRecord, raw));
        raw = controller.get();
        engine.PushWindow(controller->GetView());
        return controller->GetView();
    }
    // Until the record, the data and (unless none was asked for) the comment page are in.
    bool Loaded(bool comments = true)
    {
        // The record pointer is tested first because it is null until the record arrives. Pass
        // false for a save without comments: its widget list stays empty, so waiting for it would
        // use up the ten seconds and fail.
        return TickUntil([&] {
            SaveInfo *info = controller->GetSaveInfo();
            return info && info->GetGameSave() &&
                   (!comments || !controller->GetView()->GetCommentWidgets().empty());
        });
    }
    void TearDown() override
    {
        // Dialogs above the preview go first, then the controller with its view and its running
        // requests, and the base class last, since that shuts down the HTTP layer those requests
        // use.
        if (controller)
            DismissAbove(controller->GetView());
        controller.reset();
        OnlineScreen::TearDown();
    }
};

TEST_F(Preview, AsksForTheSaveItsRecordAndTheFirstCommentPageAndDrawsThem)
{
    PreviewView *view = Open(1001);
    ASSERT_TRUE(Loaded());
    // Paths sorts what it returns, so the order in which the three requests reached the server
    // does not matter.
    EXPECT_EQ(Paths(), (List{ "/1001.kvs", "/Browse/Comments.json?ID=1001&Start=0&Count=20",
                               "/Browse/View.json?ID=1001" }));
    EXPECT_EQ(view->GetPageNumberLabel()->GetText().ToUtf8(), "Page 1 of 2");
    EXPECT_EQ(view->GetTitleLabel()->GetText().ToUtf8(), "Fixture save 1001");
    EXPECT_NE(view->GetBylineLabel()->GetText().ToUtf8().find("Created:"), std::string::npos);
    EXPECT_EQ(view->GetViewCountLabel()->GetText().ToUtf8(), "\bgViews:\bw 77");
    EXPECT_EQ(view->GetCommentWidgets().size(), 60u); // avatar, name and text of 20 comments
    WritePicture("preview_1001.png");

    engine.Draw();
    const int X = view->position.x, Y = view->position.y;
    const ImageBuffer *picture = view->GetSaveImage();
    ASSERT_NE(picture, nullptr);
    // The picture is centred in an area of 306 by 192 that starts one pixel inside the window. A
    // picture 192 wide starts at (306 - 192) / 2 + 1 = 58, and one 306 wide at 1.
    const int px = X + (306 - picture->width) / 2 + 1, py = Y + (192 - picture->height) / 2 + 1;
    // Differences are counted and checked once, so a misplaced picture gives one failure and not
    // one for each pixel. The masks drop the top byte, leaving the colour to compare.
    int differing = 0;
    // The divider and the frame's faint right and bottom edges lie over its last column and row.
    for (int y = 0; y < picture->height - 1; ++y)
        for (int x = 0; x < picture->width - 1; ++x)
            differing += At(px + x, py + y) != (picture->pixels[y * picture->width + x] & 0xFFFFFF);
    EXPECT_EQ(differing, 0);

    // 3 up and 1 down: bars of 15 and 5 pixels growing leftward from x + 302.
    const uint32_t green = 0x39BB39, red = 0xBB3939;
    // 302 - 15 = 287 is the green bar's first column and 301 its last; column 286 must already be
    // something else. The red bar likewise starts at 297.
    EXPECT_EQ(At(X + 302 - 15, Y + 198), green);
    EXPECT_EQ(At(X + 301, Y + 198), green);
    EXPECT_NE(At(X + 302 - 16, Y + 198), green);
    EXPECT_EQ(At(X + 302 - 5, Y + 204), red);
    EXPECT_NE(At(X + 302 - 6, Y + 204), red);
    // The frame, the border, and the page number below the border.
    EXPECT_EQ(At(X, Y + 100), 0xFFFFFFu);
    EXPECT_EQ(At(X + W - 1, Y + 100), 0xFFFFFFu);
}

TEST_F(Preview, AFloodFromTheServiceKeepsOnePageAndStaysInsideItsBoxes)
{
    // The same save as the service should send it, then with a 10 MB description, a title of 600,000
    // characters and 100,000 comments for the 20 asked for.
    std::vector<uint32_t> frames[2];
    // The first pass gives the reference frame and the second the flooded one; both open the same
    // save, so the frames can be compared pixel by pixel afterwards.
    for (int flood = 0; flood < 2; ++flood)
    {
        // Set before Open, which starts the requests.
        if (flood)
            Mode("flood");
        PreviewView *view = Open(1001);
        // Some 20 MB to send and read: more time than the usual wait, above all in a sanitizer build.
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
             !(controller->GetSaveInfo() && controller->GetSaveInfo()->GetGameSave() && !view->GetCommentWidgets().empty()) &&
             std::chrono::steady_clock::now() < end;)
        {
            engine.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Holds at once when the loop above ended by success. If the loop ran out of time, this
        // waits ten seconds more and then fails the test.
        ASSERT_TRUE(Loaded());
        EXPECT_EQ(view->GetCommentWidgets().size(), 60u); // avatar, name and text of 20 comments
        // The avatars asked for until none has been asked for half a second: at most one per comment kept.
        size_t commenterAvatars = 0;
        // The start of the quiet period moves forward with each request seen, so the loop ends
        // half a second after the last one, however long the avatars take.
        for (auto quiet = std::chrono::steady_clock::now();
             std::chrono::steady_clock::now() - quiet < std::chrono::milliseconds(500);)
        {
            RequestBroker::Instance().FlushCompleted();
            engine.Tick();
            // Drawing is part of the wait: a comment's avatar is asked for once the comment has
            // been drawn.
            engine.Draw();
            for (const auto &recorded : server.Requests())
            {
                const std::string line = recorded.bytes.substr(0, recorded.bytes.find("\r\n"));
                quiet = std::chrono::steady_clock::now();
                // Adds 0 or 1. The name prefix picks out the commenters, so other pictures still
                // prolong the wait but are not counted.
                commenterAvatars += line.find(flood ? "/avatars/flood" : "/avatars/user") != std::string::npos;
            }
            // Cleared on each round so that a request is not counted again on the next.
            server.ClearRequests();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Only the comments drawn on the surface ask for theirs, and the broker's cache may hold some.
        EXPECT_LE(commenterAvatars, 20u) << flood;
        // Copied while the preview is still open, because the surface is reused by the next pass.
        frames[flood].assign(surface.Data(), surface.Data() + Graphics::Width * Graphics::Height);
        if (flood)
        {
            const String &wrapped = view->GetDescriptionLabel()->GetWrappedText();
            EXPECT_EQ(std::count(wrapped.begin(), wrapped.end(), U'\n'), 6); // seven lines fill the box
            WritePicture("preview_flood.png");
        }
        // Closes this preview before the next pass opens its own, so the second frame does not
        // have the first window beneath it.
        controller.reset();
    }

    // Outside the description's and the title's boxes the left column and everything below the
    // window look the same; inside, the flood drew its text.
    const int X = (Graphics::Width - W) / 2, Y = (Graphics::Height - H) / 2;
    // Boxes are given relative to the window, and their right and bottom ends are exclusive: left
    // 5 and width 296 cover columns 5 to 300.
    auto inside = [&](int x, int y, int left, int top, int width, int height) {
        return x >= X + left && x < X + left + width && y >= Y + top && y < Y + top + height;
    };
    int outsideChanged = 0, descriptionChanged = 0;
    // Starts two pixels above and to the left of the window and runs to the bottom of the surface,
    // so text spilling over the border or out below the window is noticed too.
    for (int y = Y - 2; y < Graphics::Height; ++y)
        for (int x = X - 2; x < X + 306; ++x)
        {
            bool changed = frames[0][y * Graphics::Width + x] != frames[1][y * Graphics::Width + x];
            if (inside(x, y, 5, 232, 296, 89))
                descriptionChanged += changed;
            else if (!inside(x, y, 39, 196, 100, 16) && !inside(x, y, 4, 196, 34, 34))
                outsideChanged += changed;
        }
    EXPECT_EQ(outsideChanged, 0);
    // Guards the check above: if the flood's text had not been drawn at all, the frames would
    // match and prove nothing.
    EXPECT_GT(descriptionChanged, 1000);
}

TEST_F(Preview, ClosingForGoodClosesTheConnectionsOfWhatItStillFetched)
{
    // Every address leads to a server that answers a byte at a time and never ends.
    TrickleServer trickle;
    // Points the client away from the fixture server before Open, so the preview's requests go to
    // the trickling one.
    HttpInit(trickle.HostPort().c_str());
    Open(1001);
    ASSERT_TRUE(TickUntil([&] { return trickle.Accepted() == 3; })); // the save, its record, its comments
    // Ordinary ticking must leave the three unfinished transfers open; otherwise the closing
    // counted below could not be put down to the controller's end.
    for (int i = 0; i < 20; ++i)
        engine.Tick();
    EXPECT_EQ(trickle.ClosedByClient(), 0);
    auto closed = std::chrono::steady_clock::now();
    controller.reset();
    // The engine is not ticked here: destroying the controller has to close the connections by
    // itself, within a second. The sleep just gives the server time to notice.
    while (trickle.ClosedByClient() < 3 && std::chrono::steady_clock::now() - closed < std::chrono::seconds(1))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(trickle.ClosedByClient(), 3);
}

TEST_F(Preview, PicturesAreScaledToFitTheirArea)
{
    struct Case
    {
        int cellsWide, cellsHigh, width, height, left;
    } cases[] = {
        { 16, 16, 192, 192, 58 }, // enlarged until one side fits, centred
        { 153, 96, 306, 192, 1 }, // the whole field is halved
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.cellsWide);
        // The fixture must have the new data before Open, since the preview asks for it straight
        // away.
        ServeSave(1001, GameSave(c.cellsWide, c.cellsHigh).Serialise());
        PreviewView *view = Open(1001);
        ASSERT_TRUE(Loaded(false));
        ASSERT_NE(view->GetSaveImage(), nullptr);
        EXPECT_EQ(view->GetSaveImage()->width, c.width);
        EXPECT_EQ(view->GetSaveImage()->height, c.height);
        EXPECT_EQ((306 - view->GetSaveImage()->width) / 2 + 1, c.left);
        controller.reset();
    }
}

TEST_F(Preview, ANotFoundRecordFetchesTheReplacementSaveUnlessItWasAskedFor)
{
    Open(1002);
    ASSERT_TRUE(Loaded(false));
    // Paths(false) leaves the record in place. Clearing it at each poll would drop the requests
    // already seen, and the count might not reach four.
    ASSERT_TRUE(TickUntil([&] { return Paths(false).size() == 4; }));
    EXPECT_EQ(Paths(), (List{ "/1002.kvs", "/2157797.kvs", "/Browse/Comments.json?ID=1002&Start=0&Count=20",
                               "/Browse/View.json?ID=1002" }));
    controller.reset();

    Open(404);
    ASSERT_TRUE(Loaded(false));
    ASSERT_TRUE(TickUntil([&] { return Paths(false).size() == 3; }));
    // Three requests are what is expected, so the wait above cannot show that a fourth is missing;
    // these ticks give one the time to appear.
    for (int k = 0; k < 20; ++k)
        engine.Tick();
    EXPECT_EQ(Paths(), (List{ "/404.kvs", "/Browse/Comments.json?ID=404&Start=0&Count=20",
                               "/Browse/View.json?ID=404" }));
}

TEST_F(Preview, AHistoryVersionCarriesItsDateOnTheSaveAndTheRecordOnly)
{
    Open(1001, 1700000999);
    ASSERT_TRUE(Loaded());
    // The date follows an underscore in the save's file name and is a parameter of the record's
    // query. Comments belong to the save and not to a version, so their request has none.
    EXPECT_EQ(Paths(), (List{ "/1001_1700000999.kvs", "/Browse/Comments.json?ID=1001&Start=0&Count=20",
                               "/Browse/View.json?ID=1001&Date=1700000999" }));
}

TEST_F(Preview, FailedDownloadsReachTheViewAsALoadingError)
{
    // Without a controller: the view's tick would show the blocking dialog.
    PreviewModel model;
    PreviewView view;
    // The view is attached before the fetch begins, so no result can arrive unobserved.
    model.AddObserver(&view);
    model.FetchSave(555, 0);
    // The three requests end in any order: the record may come after the data's failure.
    ASSERT_TRUE(TickUntil([&] {
        // No controller drives the model here, so the condition polls it by hand on each round.
        model.PollRequests();
        // Waiting for the failure alone could end before the record came, and the checks below
        // need both.
        return view.GetLoadFailed() && model.GetCommentsLoaded() && model.GetSaveInfo();
    }));
    // The record came; the data did not.
    EXPECT_EQ(view.GetLoadFailureText().ToUtf8().rfind("HTTP Error 404", 0), 0u);
    ASSERT_NE(model.GetSaveInfo(), nullptr);
    EXPECT_EQ(model.GetSaveInfo()->GetGameSave(), nullptr);
}

TEST_F(Preview, CommentPagesTurnAtTheListsEndsAndNotPastTheLastPage)
{
    PreviewView *view = Open(1001);
    ASSERT_TRUE(Loaded());
    engine.Tick();
    engine.Tick();
    ui::ScrollPanel *list = view->GetCommentList();
    ASSERT_GT(list->MaxScroll(), 0);
    const int X = view->position.x, Y = view->position.y;
    // Throws away the requests made by opening, so that the checks below see what the wheel
    // causes.
    Paths();

    // Not at the bottom: the wheel only scrolls.
    engine.FeedMouseWheel(X + 10, Y + 10, -1);
    EXPECT_TRUE(Paths(false).empty());

    list->ScrollTo(list->MaxScroll());
    engine.FeedMouseWheel(X + 10, Y + 10, -1);
    // The label turns at once; the page's comments arrive later, hence the wait that follows.
    EXPECT_EQ(view->GetPageNumberLabel()->GetText().ToUtf8(), "Page 2 of 2");
    // Three widgets are one comment, so the save has 21 comments: 20 on the first page and one on
    // the second.
    ASSERT_TRUE(TickUntil([&] { return view->GetCommentWidgets().size() == 3; }));
    EXPECT_EQ(Paths(), (List{ "/Browse/Comments.json?ID=1001&Start=20&Count=20" }));
    EXPECT_FALSE(controller->NextCommentPage());

    // One comment fits: the list is at its top, so the wheel turns back and shows page 1's end.
    engine.FeedMouseWheel(X + 10, Y + 10, 1);
    ASSERT_TRUE(TickUntil([&] { return view->GetCommentWidgets().size() == 60; }));
    EXPECT_EQ(Paths(), (List{ "/Browse/Comments.json?ID=1001&Start=0&Count=20" }));
    engine.Tick();
    // 1 is the state at the bottom end. Coming back from a later page shows the end of the earlier
    // one, so that reading upwards goes on where it was.
    EXPECT_EQ(list->ScrollEdgeState(), 1);
    // Page 1 is the first, so turning back is refused, as turning on was refused at page 2 of 2.
    EXPECT_FALSE(controller->PrevCommentPage());
}

TEST_F(Preview, PostingSendsTheCommentAndReloadsTheFirstPage)
{
    LogIn();
    PreviewView *view = Open(1001);
    ASSERT_TRUE(Loaded());
    Paths();
    ASSERT_NE(view->GetCommentInput(), nullptr);

    view->GetCommentInput()->SetText("abc");
    view->GetCommentActionButton()->DoAction();
    EXPECT_EQ(DismissAbove(view), (std::vector<std::string>{ "Error | Comment is too short" }));
    // A refused comment stays in the box for the user to lengthen. Three characters are too few
    // and four, below, are enough.
    EXPECT_EQ(view->GetCommentInput()->GetText().ToUtf8(), "abc");
    EXPECT_TRUE(Paths().empty());

    view->GetCommentInput()->SetText("abcd");
    view->GetCommentActionButton()->DoAction();
    EXPECT_EQ(view->GetCommentInput()->GetText().ToUtf8(), "");
    // RequestFor wants " HTTP" right after the path. The request for a page goes on with Start and
    // Count there, so this finds the posting and not the reload.
    std::string posted = RequestFor("/Browse/Comments.json?ID=1001");
    EXPECT_EQ(posted.rfind("POST ", 0), 0u);
    EXPECT_NE(posted.find("abcd"), std::string::npos);
    ASSERT_TRUE(TickUntil([&] { return view->GetCommentWidgets().size() == 60; }));
    List all = Paths();
    // Searched for and not compared as a whole list, because the posting itself is recorded among
    // the paths too.
    EXPECT_NE(std::find(all.begin(), all.end(), "/Browse/Comments.json?ID=1001&Start=0&Count=20"), all.end());
    EXPECT_EQ(view->GetPageNumberLabel()->GetText().ToUtf8(), "Page 1 of 2");
}

TEST_F(Preview, APostedCommentCountsTowardsThePages)
{
    // Pages hold 20 comments. Save 1020 goes from 20 to 21 and so gains a page; 404 goes from 0 to
    // 1 and 1001 from 21 to 22, which leaves their counts as they were.
    struct Case
    {
        int id;
        const char *before, *after;
    } cases[] = {
        { 404, "Page 1 of 1", "Page 1 of 1" },  // no comments yet
        { 1020, "Page 1 of 1", "Page 1 of 2" }, // twenty, then one more
        { 1001, "Page 1 of 2", "Page 1 of 2" },
    };
    LogIn();
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.id);
        PreviewView *view = Open(c.id);
        ASSERT_TRUE(Loaded(false));
        // An empty comment list has no widgets to wait for. The panel's inner height becomes
        // positive for a save without comments as well, so it serves all three cases.
        ASSERT_TRUE(TickUntil([&] { return controller->GetView()->GetCommentList()->innerSize.y > 0; }));
        EXPECT_EQ(view->GetPageNumberLabel()->GetText().ToUtf8(), c.before);
        EXPECT_TRUE(controller->PostComment("A comment"));
        // Checked without a tick in between: the count goes up as the comment is posted, before
        // the first page has been loaded again.
        EXPECT_EQ(view->GetPageNumberLabel()->GetText().ToUtf8(), c.after);
        controller.reset();
    }
}

TEST_F(Preview, TheCommentRowFollowsTheLogin)
{
    PreviewView *view = Open(1001);
    ASSERT_EQ(view->GetCommentInput(), nullptr);
    ui::Button *login = view->GetCommentActionButton();
    EXPECT_EQ(login->GetText().ToUtf8(), "Login to comment");
    // Logged out, the button takes the whole row: it starts at the left column's end and is 210
    // wide. Logged in, it shares the row with an input 162 wide.
    EXPECT_EQ(login->position, ui::Point(306, H - 19));
    EXPECT_EQ(login->size, ui::Point(210, 19));

    LogIn();
    // The test sends the notification itself, and the view changes its row in answer. Input and
    // button are fetched anew afterwards, and the earlier login pointer is not used again.
    client.NotifyAuthUserChanged();
    ASSERT_NE(view->GetCommentInput(), nullptr);
    EXPECT_EQ(view->GetCommentActionButton()->GetText().ToUtf8(), "Submit");
    EXPECT_EQ(view->GetCommentInput()->size, ui::Point(162, 17));

    client.SetAuthUser(User());
    client.NotifyAuthUserChanged();
    EXPECT_EQ(view->GetCommentInput(), nullptr);
}

TEST_F(Preview, ALongCommentGrowsTheInputStepByStep)
{
    LogIn();
    PreviewView *view = Open(1001);
    ui::Textbox *input = view->GetCommentInput();
    input->SetText("A comment long enough to need a second line of the input box");
    // The text was set by the test and not typed, so the resize is asked for explicitly.
    view->ResizeCommentInput();
    engine.Tick();
    // 40 pixels are missing, so the first tick adds 8 and the width is 170.
    EXPECT_EQ(input->size.x, 162 + (202 - 162) / 5); // a fifth of the way per tick
    // Enough ticks for the width to arrive exactly at its goal, although the steps get smaller as
    // it comes near.
    for (int k = 0; k < 80; ++k)
        engine.Tick();
    EXPECT_EQ(input->size.x, 202);
    // n is the height the text needs. The input starts at H - n - 23 and is n + 2 high, so its
    // lower edge stays at H - 21 whatever n is: the box grows upward, and the list above gives up
    // the room.
    const int n = view->GetInputAreaHeight() - 24;
    EXPECT_GT(n, 17);
    EXPECT_EQ(input->position.y, H - n - 23);
    EXPECT_EQ(input->size.y, n + 2);
    EXPECT_EQ(view->GetCommentList()->size.y, input->position.y - 1);

    input->SetText("short");
    view->ResizeCommentInput();
    for (int k = 0; k < 80; ++k)
        engine.Tick();
    EXPECT_EQ(input->size, ui::Point(162, 17));
    // Back at one line, the area has its starting height again, so growing and shrinking leave
    // nothing behind.
    EXPECT_EQ(view->GetInputAreaHeight(), 20);
}

TEST_F(Preview, WordingWarnings)
{
    const std::vector<std::string> stolen{ "Stolen? Report the save instead", "Please report stolen saves" };
    const std::vector<std::string> swearing{ "Please do not swear", "Bad language may be deleted" };
    const std::vector<std::string> votes{ "Do not ask for votes" };
    struct Case
    {
        bool author;
        const char *text;
        const std::vector<std::string> *warnings; // null: no warning
    } cases[] = {
        { false, "This was COPIED from mine", &stolen },
        { false, "please vote", nullptr },
        { true, "VOTE for it", &votes },
        { true, "a stolen idea", nullptr },
        { false, "ends in dick", nullptr },  // the entry needs the space after it
        { false, "dick head", &swearing },
        { false, "retard at the start", nullptr }, // the entry needs the space before it
        { false, "what a retard", &swearing },
        { false, "fucking", &swearing },     // stems match inside words
        { false, "a fine save", nullptr },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        // Both users have ID 42, so it is the name that makes one of them the author of save 1001.
        LogIn(42, c.author ? "author1001" : "sandy");
        PreviewView *view = Open(1001);
        ASSERT_TRUE(Loaded());
        view->GetCommentInput()->SetText(c.text);
        view->UpdateCommentNotice();
        EXPECT_EQ(view->GetNoticeShown(), c.warnings != nullptr);
        if (c.warnings)
        {
            std::string notice = view->GetCommentNotice()->GetText().ToUtf8();
            // A group may have several wordings and any of them may be shown, so the notice is
            // looked up in the list.
            EXPECT_NE(std::find(c.warnings->begin(), c.warnings->end(), notice), c.warnings->end()) << notice;
        }
        controller.reset();
    }
}

TEST_F(Preview, FavouriteMarksTheSaveForTheLoggedInUser)
{
    PreviewView *view = Open(1001);
    ASSERT_TRUE(Loaded());
    EXPECT_FALSE(view->GetFavouriteButton()->enabled);
    // Called on the controller directly, because the disabled button alone would not show that the
    // controller holds back too.
    controller->ToggleFavourite(); // nobody logged in: nothing sent
    controller.reset();
    Paths();

    LogIn();
    view = Open(1001);
    ASSERT_TRUE(Loaded());
    // Drops the requests made by loading, so that the favourite is the single one left to count.
    Paths();
    EXPECT_TRUE(view->GetFavouriteButton()->enabled);
    view->GetFavouriteButton()->DoAction();
    List sent = Paths();
    ASSERT_EQ(sent.size(), 1u);
    // Just the beginning is compared; what the query carries after the save's ID is left open.
    EXPECT_EQ(sent[0].rfind("/Browse/Favourite.json?ID=1001", 0), 0u);
    // The button changes its text at the press, without a tick for an answer.
    EXPECT_EQ(view->GetFavouriteButton()->GetText().ToUtf8(), "Unfav");
}

TEST_F(Preview, AConfirmedReportIsSentEvenEmptyAndClosesThePreview)
{
    LogIn();
    PreviewView *view = Open(1001);
    ASSERT_TRUE(Loaded());
    Paths();
    view->GetReportButton()->DoAction();
    // The dialog takes keys from its first tick on; without this the Escape would be lost.
    engine.Tick();
    engine.FeedKeyPress(27, 0, false, false, false, false); // cancelled: nothing filed
    engine.Tick();
    EXPECT_TRUE(Paths().empty());
    EXPECT_EQ(engine.GetWindow(), view);

    view->GetReportButton()->DoAction();
    engine.Tick();
    // Enter with nothing written: an empty reason does not hold the report back.
    engine.FeedKeyPress(13, 0, false, false, false, false);
    engine.Tick();
    List sent = Paths();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].rfind("/Browse/Report.json?ID=1001", 0), 0u);
    EXPECT_TRUE(controller->HasExited);
    EXPECT_EQ(exitRecord.exits, 1);
    // With no screen to stop at, DismissAbove closes every window it finds, up to ten. The preview
    // is gone by now, so the notice is the one it reports.
    EXPECT_EQ(DismissAbove(nullptr), (std::vector<std::string>{ "Report submitted | Information" }));
}

TEST_F(Preview, OpeningHandsTheLoadedSaveToTheOpener)
{
    // Instant: no comment page, closed as soon as record and data are in.
    Open(1001, 0, true);
    ASSERT_TRUE(TickUntil([&] { return controller->HasExited; }));
    EXPECT_EQ(exitRecord.exits, 1);
    EXPECT_TRUE(exitRecord.openRequested);
    // Noted during the exit call, which is when the opener takes the save over, and not looked up
    // afterwards.
    EXPECT_TRUE(exitRecord.hadSave);
    EXPECT_EQ(Paths(), (List{ "/1001.kvs", "/Browse/View.json?ID=1001" }));
    // No comment page was loaded, so there is none to turn to.
    EXPECT_FALSE(controller->NextCommentPage());
    controller.reset();

    // Return in the comment input does not open; Return elsewhere does.
    exitRecord = ExitRecord();
    // Without a user there would be no comment input to put the focus in.
    LogIn();
    PreviewView *view = Open(1001);
    ASSERT_TRUE(Loaded());
    view->SetFocus(view->GetCommentInput());
    engine.FeedKeyPress(13, 0, false, false, false, false);
    EXPECT_FALSE(controller->GetOpenRequested());
    view->SetFocus(nullptr);
    engine.FeedKeyPress(13, 0, false, false, false, false);
    // The key just marks the request; the preview closes on the next tick, which is why HasExited
    // is checked after one.
    EXPECT_TRUE(controller->GetOpenRequested());
    engine.Tick();
    EXPECT_TRUE(controller->HasExited);
    EXPECT_TRUE(exitRecord.hadSave);
}

TEST_F(Preview, EscapeAndAClickOutsideCloseThePreview)
{
    for (bool escape : { true, false })
    {
        SCOPED_TRACE(escape);
        exitRecord = ExitRecord();
        // Closed at once, without waiting for the save: leaving must work while the requests are
        // still running.
        PreviewView *view = Open(1001);
        if (escape)
            engine.FeedKeyPress(27, 0, false, false, false, false);
        else
        {
            // The preview stands centred on the surface, so a point two pixels from the corner
            // lies outside it. Press and release are both sent, as a real click would.
            engine.FeedMouseDown(2, 2, 1);
            engine.FeedMouseUp(2, 2, 1);
        }
        EXPECT_TRUE(controller->HasExited);
        EXPECT_NE(engine.GetWindow(), view);
        controller.reset();
    }
}
}

// The online save browser against the loopback fixture's catalogue (45 saves, 30 tags): the front page,
// the typing delay on a clock of the test's own, paging, a bulk action that fails half-way, and a save
// opened through the preview and handed to the opener.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "save/SaveInfo.h"
#include "screens/ControllerCallback.h"
#include "screens/online/PreviewController.h"
#include "screens/online/PreviewView.h"
#include "screens/online/SearchController.h"
#include "screens/online/SearchModel.h"
#include "screens/online/SearchView.h"
#include "ui/Button.h"
#include "ui/SaveButton.h"
#include "ui/Textbox.h"
#include "core/Platform.h"
#include "BrowserScreenTest.h"

namespace
{
using List = std::vector<std::string>;

int fakeNow = 1000;
int FakeClock()
{
    return fakeNow;
}

class CountingCallback : public ControllerCallback
{
public:
    explicit CountingCallback(int &exits_) : exits(exits_) {}
    void ControllerExit() override { exits++; }

private:
    int &exits;
};

class Browser : public browsetest::OnlineScreen
{
protected:
    std::unique_ptr<SearchController> controller;
    int exits = 0;

    void SetUp() override
    {
        OnlineScreen::SetUp();
        fakeNow = 1000;
        SearchController::Clock = &FakeClock;
        Mode("catalogue");
    }
    void TearDown() override
    {
        if (controller)
            DismissAbove(controller->GetView());
        controller.reset();
        SearchController::Clock = &Platform::MonotonicMilliseconds;
        OnlineScreen::TearDown();
    }
    SearchView *Open()
    {
        controller = std::make_unique<SearchController>(new CountingCallback(exits));
        engine.PushWindow(controller->GetView());
        return controller->GetView();
    }
    bool Listed()
    {
        return TickUntil([&] { return controller->GetModel()->GetSavesLoaded(); });
    }
    // The save-list requests among the requests so far.
    List Searches()
    {
        List found;
        for (auto &path : Paths())
            if (path.rfind("/Browse.json", 0) == 0)
                found.push_back(path);
        return found;
    }
    void Type(const std::string &text)
    {
        for (char c : text)
            engine.FeedTextInput(String(std::string(1, c).c_str()));
    }
};

TEST_F(Browser, TheFrontPageShowsFifteenSavesTwentyFourTagsAndFourPages)
{
    SearchView *view = Open();
    ASSERT_TRUE(Listed());
    ASSERT_TRUE(TickUntil([&] { return !view->GetTagButtons().empty(); }));
    for (int k = 0; k < 20; ++k)
        engine.Tick();
    WritePicture("browser_front.png");
    EXPECT_EQ(view->GetSaveButtons().size(), 15u);
    EXPECT_EQ(view->GetTagButtons().size(), 24u);
    EXPECT_EQ(view->GetPageCountLabel()->GetText().ToUtf8(), "of 4");
    EXPECT_FALSE(view->GetPrevButton()->visible);
    EXPECT_TRUE(view->GetNextButton()->visible);
    // The grid under the tag cloud: 3 rows of 5 from y 121; tags 6 to a row from y 61.
    EXPECT_EQ(view->GetSaveButtons()[0]->position, ui::Point(2, 121));
    EXPECT_EQ(view->GetSaveButtons()[14]->position, ui::Point(502, 311));
    EXPECT_EQ(view->GetTagButtons()[23]->position, ui::Point(522, 103));
    // Shades follow the count relative to the first tag's; one counting more than the first stays white.
    EXPECT_EQ(view->GetTagButtons()[0]->style.textNormal.red, 255);
    EXPECT_EQ(view->GetTagButtons()[1]->style.textNormal.red, 59 * 128 / 60 + 127);
    EXPECT_EQ(view->GetTagButtons()[5]->style.textNormal.red, 255);
    EXPECT_EQ(Paths(), (List{ "/Browse.json?Start=0&Count=20&Search_Query=", "/Browse/Tags.json?Start=0&Count=24" }));

    // Page 2 has no tag cloud and starts at the service's second page of 20.
    controller->SetPageRelative(1);
    ASSERT_TRUE(Listed());
    EXPECT_EQ(view->GetSaveButtons().size(), 20u);
    EXPECT_EQ(view->GetSaveButtons()[0]->position, ui::Point(2, 29));
    EXPECT_TRUE(view->GetTagButtons().empty());
    EXPECT_EQ(Searches(), (List{ "/Browse.json?Start=20&Count=20&Search_Query=" }));
    EXPECT_TRUE(view->GetPrevButton()->visible);
}

TEST_F(Browser, TypingSearchesOnceSixHundredMillisecondsAfterTheLastKey)
{
    SearchView *view = Open();
    ASSERT_TRUE(Listed());
    Paths();
    ASSERT_TRUE(view->IsFocused(view->GetSearchField()));

    Type("san");
    fakeNow += 5000;
    engine.Tick();
    EXPECT_TRUE(Searches().empty()); // 1 to 3 characters send nothing

    Type("d");
    fakeNow += 599;
    engine.Tick();
    EXPECT_TRUE(Searches().empty());
    fakeNow += 2;
    engine.Tick();
    ASSERT_TRUE(Listed());
    EXPECT_EQ(Searches(), (List{ "/Browse.json?Start=0&Count=20&Search_Query=sand" }));
    EXPECT_EQ(view->GetSaveButtons().size(), 20u); // no tags for a query: four rows

    // Enter searches whatever the box holds, at once.
    view->GetSearchField()->SetText("ab");
    engine.FeedKeyPress(13, 0, false, false, false, false);
    ASSERT_TRUE(Listed());
    EXPECT_EQ(Searches(), (List{ "/Browse.json?Start=0&Count=20&Search_Query=ab" }));
}

TEST_F(Browser, UnpublishingStopsAtTheFailingSaveAndReloads)
{
    User moderator(42, "sandy");
    moderator.Elevation = ElevationModerator;
    client.SetAuthUser(moderator);
    SearchView *view = Open();
    ASSERT_TRUE(Listed());
    Paths();
    controller->Selected(11, true);
    controller->Selected(12, true);
    EXPECT_TRUE(view->GetUnpublishSelectedButton()->visible);
    EXPECT_EQ(view->GetUnpublishSelectedButton()->GetText().ToUtf8(), "Unpublish"); // both published

    view->GetUnpublishSelectedButton()->DoAction();
    ASSERT_NE(engine.GetWindow(), view);
    engine.Tick();
    engine.FeedKeyPress(13, 0, false, false, false, false); // confirm
    std::string shown;
    ASSERT_TRUE(TickUntil([&] {
        for (auto &texts : { updatetest::DialogTexts(engine.GetWindow()) })
            for (auto &text : texts)
                if (text.find("Failed to unpublish") != std::string::npos)
                    shown = text;
        return !shown.empty();
    }));
    EXPECT_EQ(shown, "Failed to unpublish [12]: Not yours");
    DismissAbove(view);
    ASSERT_TRUE(TickUntil([&] { return engine.GetWindow() == view && controller->GetModel()->GetSavesLoaded(); }));
    List sent = Paths();
    auto count = [&](const std::string &prefix) {
        return std::count_if(sent.begin(), sent.end(), [&](const std::string &p) { return p.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("/Browse/Delete.json?ID=11&Mode=Unpublish"), 1);
    EXPECT_EQ(count("/Browse/Delete.json?ID=12&Mode=Unpublish"), 1);
    EXPECT_EQ(count("/Browse.json?Start=0&Count=20"), 1); // the reload after the task
}

TEST_F(Browser, ASaveOpenedInThePreviewIsHandedToTheOpener)
{
    SearchView *view = Open();
    ASSERT_TRUE(Listed());
    controller->OpenSave(1001, 0);
    PreviewController *preview = controller->GetActivePreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(engine.GetWindow(), preview->GetView());
    preview->RequestOpen();
    ASSERT_TRUE(TickUntil([&] { return engine.GetWindow() != preview->GetView(); }));
    ASSERT_TRUE(TickUntil([&] { return exits == 1; }));
    EXPECT_EQ(controller->GetActivePreview(), nullptr);
    ASSERT_NE(controller->GetLoadedSave(), nullptr);
    EXPECT_EQ(controller->GetLoadedSave()->GetID(), 1001);
    EXPECT_NE(controller->GetLoadedSave()->GetGameSave(), nullptr);
    EXPECT_NE(engine.GetWindow(), view);
    controller->ReleaseLoadedSave();
    EXPECT_EQ(controller->GetLoadedSave(), nullptr);

    // Closed without opening: nothing is handed over and the browser stays.
    engine.PushWindow(view);
    controller->OpenSave(1001, 0);
    controller->GetActivePreview()->Exit();
    engine.Tick();
    EXPECT_EQ(engine.GetWindow(), view);
    EXPECT_EQ(controller->GetLoadedSave(), nullptr);
    EXPECT_EQ(exits, 1);
}

TEST_F(Browser, PagingStaysWithinThePageCount)
{
    SearchView *view = Open();
    ASSERT_TRUE(Listed());
    Paths();
    controller->SetPageRelative(-1);
    controller->SetPage(0);
    controller->SetPage(5);
    EXPECT_TRUE(Searches().empty());
    controller->SetPage(4);
    ASSERT_TRUE(Listed());
    EXPECT_EQ(Searches(), (List{ "/Browse.json?Start=60&Count=20&Search_Query=" }));
    EXPECT_TRUE(view->GetErrorLabel() != nullptr); // the catalogue ends before the front listing's extra page
    EXPECT_EQ(view->GetErrorLabel()->GetText().ToUtf8(), "\boNo saves found");
    controller->SetPageRelative(1);
    EXPECT_TRUE(Searches().empty());
}
}

namespace
{
TEST_F(Browser, SortAndFiltersChangeTheRequestAndThePageCount)
{
    SearchView *view = Open();
    ASSERT_TRUE(Listed());
    Paths();

    controller->ChangeSort();
    ASSERT_TRUE(Listed());
    EXPECT_EQ(controller->GetModel()->GetSort(), "new");
    EXPECT_EQ(view->GetSortButton()->GetText().ToUtf8(), "By date");
    EXPECT_EQ(Searches(), (List{ "/Browse.json?Start=0&Count=20&Search_Query=sort%3Adate" }));
    EXPECT_EQ(controller->GetModel()->GetPageCount(), 3); // no extra page off the front listing
    EXPECT_EQ(view->GetSaveButtons().size(), 20u);
    controller->ChangeSort();
    ASSERT_TRUE(Listed());
    EXPECT_EQ(controller->GetModel()->GetSort(), "best");
    EXPECT_EQ(controller->GetModel()->GetPageCount(), 4);
    Paths();

    // Logged out: the filter being switched goes off, selection is not offered.
    controller->ShowOwn(true);
    ASSERT_TRUE(Listed());
    EXPECT_FALSE(controller->GetModel()->GetShowOwn());
    EXPECT_EQ(Searches(), (List{ "/Browse.json?Start=0&Count=20&Search_Query=" }));
    controller->Selected(3, true);
    EXPECT_TRUE(controller->GetModel()->GetSelected().empty());
    EXPECT_FALSE(view->GetOwnButton()->enabled);

    // Logged in: the two filters exclude each other and name their category.
    LogIn(42, "sandy");
    client.NotifyAuthUserChanged();
    controller->ShowFavourite(true);
    ASSERT_TRUE(Listed());
    controller->ShowOwn(true);
    ASSERT_TRUE(Listed());
    EXPECT_FALSE(controller->GetModel()->GetShowFavourite());
    EXPECT_EQ(Searches(), (List{ "/Browse.json?Start=0&Count=20&Search_Query=&Category=Favourites",
                                 "/Browse.json?Start=0&Count=20&Search_Query=&Category=by%3Asandy" }));
    EXPECT_TRUE(view->GetRemoveSelectedButton()->enabled); // own saves may be deleted
}

TEST_F(Browser, TheDeleteConfirmationCountsTheSelection)
{
    LogIn();
    SearchView *view = Open();
    ASSERT_TRUE(Listed());
    struct Case
    {
        std::vector<int> ids;
        const char *message;
    } cases[] = {
        { { 3 }, "Are you sure you want to delete 1 save?" },
        { { 3, 4 }, "Are you sure you want to delete 2 saves?" },
    };
    for (const Case &c : cases)
    {
        controller->ClearSelection();
        for (int id : c.ids)
            controller->Selected(id, true);
        controller->RemoveSelected();
        std::vector<std::string> shown = DismissAbove(view); // Escape cancels: nothing deleted
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find(c.message), std::string::npos) << shown[0];
    }
    for (auto &path : Paths())
        EXPECT_EQ(path.find("Delete.json"), std::string::npos) << path;
}
}

TEST_F(Browser, CountsAtTheEndsOfTheIntRangeNeitherWrapTheShadesNorThePages)
{
    // One body answers both the list and the tags: the largest total there is, scores at both ends of
    // the int range, and tag counts of which the first is the largest int.
    CustomBody(R"({"Status": 1, "Count": 2147483647, "Saves": [
        {"ID": 1, "ScoreUp": 2147483647, "ScoreDown": -2147483648, "Username": "a", "Name": "one"},
        {"ID": 2, "ScoreUp": -2147483648, "ScoreDown": 2147483647, "Username": "b", "Name": "two"}],
      "TagTotal": 4, "Tags": [{"Tag": "most", "Count": 2147483647}, {"Tag": "half", "Count": 1073741824},
                              {"Tag": "again", "Count": 2147483647}, {"Tag": "below", "Count": -2147483648}]})");
    SearchView *view = Open();
    ASSERT_TRUE(Listed());
    ASSERT_TRUE(TickUntil([&] { return view->GetTagButtons().size() == 4; }));
    const std::vector<int> shades{ 255, 191, 255, 0 };
    for (size_t k = 0; k < shades.size(); ++k)
        EXPECT_EQ(view->GetTagButtons()[k]->style.textNormal.red, shades[k]) << k;
    ASSERT_EQ(view->GetSaveButtons().size(), 2u);
    EXPECT_EQ(view->GetSaveButtons()[0]->GetVotesString().size(), 10u);
    EXPECT_EQ(view->GetSaveButtons()[1]->GetVotesString().size(), 11u);
    // ceil(2147483647 * 0.05) in single precision, and one more on the front listing.
    EXPECT_EQ(view->GetPageCountLabel()->GetText().ToUtf8(), "of 107374185");
    Paths();

    // The page box takes the last page; its first save lies beyond the int range, so the request asks
    // from the int range's end rather than from a wrapped, negative index.
    engine.Tick();
    view->SetFocus(view->GetPageTextbox());
    view->GetPageTextbox()->SetText(String());
    Type("999999999999");
    EXPECT_EQ(view->GetPageTextbox()->GetText().ToUtf8(), "107374185");
    fakeNow += 601;
    ASSERT_TRUE(Listed());
    EXPECT_EQ(controller->GetModel()->GetPageNum(), 107374185);
    EXPECT_EQ(Searches(), (List{ "/Browse.json?Start=2147483647&Count=20&Search_Query=" }));

    // The pages below it keep the plain formula while it fits; the wheel's most extreme turn is a page.
    const std::vector<std::pair<int, std::string>> starts{ { 107374183, "2147483640" }, { 107374184, "2147483647" },
                                                           { 2, "20" } };
    for (const auto &[page, start] : starts)
    {
        controller->SetPage(page);
        ASSERT_TRUE(Listed());
        EXPECT_EQ(Searches(), (List{ "/Browse.json?Start=" + start + "&Count=20&Search_Query=" })) << page;
    }
    engine.FeedMouseWheel(300, 200, std::numeric_limits<int>::min());
    ASSERT_TRUE(Listed());
    EXPECT_EQ(controller->GetModel()->GetPageNum(), 107374185);
    engine.FeedMouseWheel(300, 200, std::numeric_limits<int>::max());
    ASSERT_TRUE(Listed());
    EXPECT_EQ(controller->GetModel()->GetPageNum(), 1);
    WritePicture("browser_extreme_counts.png");
}

/*
 * Builds the save browser's widgets and keeps them in step with the model. Clicks, keys and edits
 * become controller calls, and the Notify methods read the model afresh and rebuild or restyle
 * what changed. Between events pageCount caps the page box, publishMode carries the bulk choice to
 * its button, and pageEditPending holds back page typing until OnTick. AttachController has to run
 * before the first tick, key or click, because those handlers use the controller untested;
 * RefreshAccess tests it, as the constructor calls it before one exists.
 */
#include "screens/online/SearchView.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

#include "save/SaveInfo.h"
#include "screens/online/SearchController.h"
#include "screens/online/SearchModel.h"
#include "ui/Button.h"
#include "ui/Keys.h"
#include "ui/Label.h"
#include "ui/RichLabel.h"
#include "ui/SaveButton.h"
#include "ui/Spinner.h"
#include "ui/Textbox.h"

namespace
{
constexpr int W = 629;
constexpr int H = 424;

class CallAction : public ui::ButtonAction
{
public:
    explicit CallAction(std::function<void(ui::Button *)> call_) : call(std::move(call_)) {}
    void OnAction(ui::Button *sender) override { call(sender); }

private:
    std::function<void(ui::Button *)> call;
};

class TextAction : public ui::TextboxAction
{
public:
    explicit TextAction(std::function<void()> call_) : call(std::move(call_)) {}
    void OnTextChanged(ui::Textbox *) override { call(); }

private:
    std::function<void()> call;
};

// The main action opens the listed version of the save; the two alternatives become new searches
// through the view, so the search box shows the query that was run.
class SaveOpenAction : public ui::SaveButtonAction
{
public:
    SaveOpenAction(SearchView *view_, SearchController *controller_) : view(view_), controller(controller_) {}
    void OnAction(ui::SaveButton *sender) override
    {
        controller->OpenSave(sender->GetSave()->GetID(), sender->GetSave()->GetVersion());
    }
    void OnAltAction(ui::SaveButton *sender) override
    {
        view->Search(String("history:") + IntToByteString(sender->GetSave()->GetID()).WidenToString());
    }
    void OnAltAction2(ui::SaveButton *sender) override
    {
        view->Search(String("user:") + sender->GetSave()->GetUsername().FromUtf8(true));
    }
    void OnSelectionChanged(ui::SaveButton *sender) override
    {
        controller->Selected(sender->GetSave()->GetID(), sender->GetSelected());
    }

private:
    SearchView *view;
    SearchController *controller;
};

User AuthUser()
{
    return Client::Instance().GetAuthUser();
}

// An ID of 0 means nobody is logged in, so an elevation counts for nothing without one.
bool IsModerator(const User &user)
{
    return user.ID && (user.Elevation == ElevationAdmin || user.Elevation == ElevationModerator);
}

std::unique_ptr<ui::Button> MakeButton(ui::Point position, ui::Point size, String text,
                                       std::function<void(ui::Button *)> call)
{
    auto button = std::make_unique<ui::Button>(position, size, std::move(text));
    button->SetAction(new CallAction(std::move(call)));
    return button;
}

void SetLabel(ui::Label *label, String text)
{
    label->SetText(std::move(text));
}
}

SearchView::SearchView() : ui::Window({ 0, 0 }, { W, H })
{
    Client::Instance().AddListener(this);

    // Made in the order the window lists them (the page row first, the search row, the selection
    // buttons); the tags and the message of the day join the window only while tags are shown.
    try
    {
        // Building the label can throw on the message text. The pointer then stays null for good,
        // so code that uses it has to test it first.
        motdLabel = new ui::RichLabel({ 51, 406 }, { 527, 16 }, Client::Instance().GetMessageOfTheDay());
    }
    catch (const std::exception &)
    {
        motdLabel = nullptr;
    }
    // Made with new and not with Add, because this label goes in and out of the window with the
    // tag cloud and has to outlive each removal.
    tagsLabel = new ui::Label({ 270, 406 }, { 89, 16 }, String("\bo") + String("Popular Tags:"));

    pageLabel = &Add<ui::Label>({ 0, 406 }, { 30, 16 }, "Page");
    pageLabel->style.horizontalAlign = 2;
    pageCountLabel = &Add<ui::Label>({ 320, 406 }, { 50, 16 });
    pageCountLabel->style.horizontalAlign = 0;
    pageTextbox = &Add<ui::Textbox>({ 283, 406 }, { 41, 16 });
    pageTextbox->SetInputFilter(ui::Textbox::DigitsOnly);
    pageTextbox->SetTextChangedAction(new TextAction([this] { PageTextChanged(); }));
    sortButton = &Add(MakeButton({ 489, 10 }, { 61, 17 }, "Sort", [this](ui::Button *) { controller->ChangeSort(); }));
    sortButton->SetToggleMode(true);
    sortButton->SetIcon(12);
    ownButton = &Add(MakeButton({ 559, 10 }, { 61, 17 }, "My Own",
                                [this](ui::Button *b) { controller->ShowOwn(b->IsToggled()); }));
    ownButton->SetToggleMode(true);
    ownButton->SetIcon(14);
    favButton = &Add(MakeButton({ 466, 10 }, { 17, 17 }, String(),
                                [this](ui::Button *b) { controller->ShowFavourite(b->IsToggled()); }));
    favButton->SetToggleMode(true);
    favButton->SetIcon(15);
    favButton->style.paddingLeft += 2;
    favButton->style.borderNormal = ui::Colour(170, 170, 170);
    auto &clearButton = Add(MakeButton({ 450, 10 }, { 17, 17 }, String(), [this](ui::Button *) {
        searchField->SetText(String());
        controller->DoSearch(String(), true);
    }));
    clearButton.SetIcon(22);
    clearButton.style.paddingLeft += 2;
    clearButton.style.paddingTop += 2;
    clearButton.style.borderNormal = ui::Colour(170, 170, 170);
    nextButton = &Add(MakeButton({ 577, 406 }, { 50, 16 }, String(U"Next \uE015"),
                                 [this](ui::Button *) { controller->SetPageRelative(1); }));
    nextButton->style.horizontalAlign = 2;
    nextButton->visible = false;
    prevButton = &Add(MakeButton({ 2, 406 }, { 50, 16 }, String(U"\uE016 Prev"),
                                 [this](ui::Button *) { controller->SetPageRelative(-1); }));
    prevButton->style.horizontalAlign = 0;
    prevButton->visible = false;
    searchField = &Add<ui::Textbox>({ 60, 10 }, { 391, 17 }, String(), "[search]");
    searchField->style.icon = 16;
    searchField->style.horizontalAlign = 0;
    searchField->SetTextChangedAction(new TextAction([this] { SearchTextChanged(); }));
    loadingSpinner = &Add<ui::Spinner>({ 302, 224 }, { 24, 24 });
    auto &searchLabel = Add<ui::Label>({ 10, 10 }, { 50, 16 }, "Search:");
    searchLabel.style.horizontalAlign = 0;
    removeSelectedButton = &Add(MakeButton({ 107, 406 }, { 100, 16 }, "Delete",
                                           [this](ui::Button *) { controller->RemoveSelected(); }));
    unpublishSelectedButton = &Add(MakeButton({ 212, 406 }, { 100, 16 }, "Unpublish",
                                              [this](ui::Button *) { controller->UnpublishSelected(publishMode); }));
    favouriteSelectedButton = &Add(MakeButton({ 317, 406 }, { 100, 16 }, "Favourite",
                                              [this](ui::Button *) { controller->FavouriteSelected(); }));
    clearSelectionButton = &Add(MakeButton({ 422, 406 }, { 100, 16 }, "Clear selection",
                                           [this](ui::Button *) { controller->ClearSelection(); }));
    for (ui::Button *button : { removeSelectedButton, unpublishSelectedButton, favouriteSelectedButton,
                                clearSelectionButton })
        button->visible = false;
    SetFocus(searchField);
    RefreshAccess();
}

// Stops listening first, so no client event reaches a half-destroyed view. saveButtons may hold
// buttons that NotifySaveListChanged has already taken out of the window, so they are deleted here
// and not left to it.
SearchView::~SearchView()
{
    Client::Instance().RemoveListener(this);
    for (ui::SaveButton *button : saveButtons)
    {
        RemoveComponent(button);
        delete button;
    }
    if (tagsAttached)
    {
        RemoveComponent(tagsLabel);
        if (motdLabel)
            RemoveComponent(motdLabel);
    }
    delete tagsLabel;
    delete motdLabel;
}

// Handles a list still loading and a finished one, told apart by GetSavesLoaded(). Old buttons
// leave the window at once but are deleted only when there are new saves to show; after an empty
// list they stay alive in saveButtons, out of sight.
void SearchView::NotifySaveListChanged(SearchModel *model)
{
    lastModel = model;
    std::vector<SaveInfo *> saves = model->GetSaveList();
    favouriteSelectedButton->SetText(model->GetShowFavourite() ? "Unfavourite" : "Favourite");
    Client::Instance().ClearThumbnailRequests();
    for (ui::SaveButton *button : saveButtons)
        RemoveComponent(button);
    const bool loggedIn = AuthUser().ID != 0;
    if (model->GetSavesLoaded())
    {
        nextButton->enabled = prevButton->enabled = true;
        if (loggedIn)
            favButton->enabled = true;
        if (favButton->IsToggled())
        {
            ownButton->enabled = false;
            sortButton->enabled = false;
        }
        else
        {
            sortButton->enabled = true;
            if (loggedIn)
                ownButton->enabled = true;
        }
    }
    else
        for (ui::Button *button : { nextButton, prevButton, favButton, ownButton, sortButton })
            button->enabled = false;
    loadingSpinner->visible = false;

    // One label serves for loading, for an error and for no results. It is made on first need and
    // deleted once saves arrive, so errorLabel is null whenever the grid has been filled.
    if (saves.empty())
    {
        if (!errorLabel)
        {
            errorLabel = &Add<ui::Label>({ 214, 206 }, { 200, 12 }, "Error");
        }
        if (model->GetSavesLoaded())
            errorLabel->SetText(String("\bo") +
                                (model->GetLastError().empty() ? String("No saves found") : model->GetLastError()));
        else
        {
            errorLabel->SetText("Loading...");
            loadingSpinner->visible = true;
        }
        return;
    }
    if (errorLabel)
    {
        RemoveComponent(errorLabel);
        delete errorLabel;
        errorLabel = nullptr;
    }
    for (ui::SaveButton *button : saveButtons)
        delete button;
    saveButtons.clear();

    const bool tags = model->GetShowTags();
    // With tags the grid starts at (424 - 46) / 4 + 26 = 120 and has 3 rows of (424 - 120 - 18) /
    // 3 = 95, ending at 405; without them it has 4 rows of 94 from 28, ending at 404. Both stop
    // just above the bottom row at 406.
    const int rows = tags ? 3 : 4;
    const int top = tags ? (H - 46) / 4 + 26 : 28;
    const int pitch = tags ? (H - top - 18) / 3 : (H - 46) / 4;
    const int columns = 5, columnPitch = W / 5;
    const User user = AuthUser();
    for (size_t k = 0; k < saves.size(); ++k)
    {
        SaveInfo *save = saves[k];
        if (int(k) >= rows * columns)
        {
            // The page holds more saves than the grid shows; their records are ours to free.
            delete save;
            continue;
        }
        // Saves fill the grid row by row: k = 7 gives column 2, row 1, which without tags puts the
        // button at x = 125 * 2 + 2 = 252 and y = 94 + 28 + 1 = 123.
        const int i = int(k) % columns, j = int(k) / columns;
        auto *button = &Add<ui::SaveButton>(ui::Point(columnPitch * i + 2, pitch * j + top + 1),
                                            ui::Point(columnPitch - 2, pitch - 2), save);
        button->BuildContextMenu(0);
        button->SetAction(new SaveOpenAction(this, controller));
        button->SetSelectable(user.ID != 0);
        // Votes are shown to the save's own author and to moderators; the ID test keeps an empty
        // user name from matching while logged out.
        button->SetShowVotes((user.ID && save->GetUsername() == user.Username) || IsModerator(user));
        saveButtons.push_back(button);
    }
}

// Takes the whole cloud down and builds it again, so it can run repeatedly. The two labels are
// only detached, while the tag buttons are deleted.
void SearchView::NotifyTagListChanged(SearchModel *model)
{
    std::vector<std::pair<ByteString, int>> tags = model->GetTagList();
    if (tagsAttached)
    {
        RemoveComponent(tagsLabel);
        tagsLabel->AttachToWindow(nullptr);
        if (motdLabel)
        {
            RemoveComponent(motdLabel);
            motdLabel->AttachToWindow(nullptr);
        }
        tagsAttached = false;
    }
    for (ui::Button *button : tagButtons)
    {
        RemoveComponent(button);
        delete button;
    }
    tagButtons.clear();
    if (!model->GetShowTags())
        return;
    tagsLabel->position.y = 44;
    AddComponent(tagsLabel);
    if (motdLabel)
    {
        motdLabel->position.y = 30;
        AddComponent(motdLabel);
    }
    tagsAttached = true;

    // Six tags to a row, each 629 / 6 - 2 = 102 wide. The height comes to 12: 424 - 94 - 44 = 286,
    // a third is 95, less 39 is 56, a quarter is 14, less a gap of 2. Four rows from y = 61 end at
    // 117, above the grid's top of 120.
    const int width = W / 6 - 2;
    const int height = (((H - (H - 46) / 4) - 44) / 3 - 39) / 4 - 2;
    const int first = tags.empty() ? 0 : tags[0].second;
    for (size_t k = 0; k < tags.size() && k < 24; ++k)
    {
        const int i = int(k) % 6, j = int(k) / 6;
        ByteString tag = tags[k].first;
        auto *button = &Add(MakeButton({ i * (width + 2) + 2, j * (height + 2) + 61 }, { width, height },
                                       tag.FromUtf8(true), [this, tag](ui::Button *) { Search(tag.FromUtf8(true)); }));
        // Counts come from the service and may be anything an int holds: the product is formed in 64
        // bits. A later tag may count more than the first; the shade stops at white (and at black).
        const long long scaled = first == 0 ? 192 : (static_cast<long long>(tags[k].second) * 128) / first + 127;
        // The first tag sets the scale. If it counts 100, a tag counting 100 gets 128 + 127 = 255,
        // one counting 50 gets 191 and one counting 0 gets 127. A first count of 0 cannot be
        // divided by, so the shade is then 192.
        const int shade = int(std::clamp<long long>(scaled, 0, 255));
        button->style.textNormal = ui::Colour(shade, shade, shade);
        button->style.textHover = ui::Colour(shade * 5 / 6, shade * 5 / 6, shade);
        button->style.backgroundHover = ui::Colour(0, 0, 0, 255);
        button->style.borderNormal = ui::Colour(0, 0, 0, 255);
        button->style.borderHover = ui::Colour(0, 0, 0, 255);
        button->style.borderActive = ui::Colour(0, 0, 0, 255);
        tagButtons.push_back(button);
    }
}

// Keeps the page count for PageTextChanged, which checks typing against it, and lays out the page
// row to fit the width of the count text.
void SearchView::NotifyPageChanged(SearchModel *model)
{
    pageCount = model->GetPageCount();
    if (model->GetSaveList().empty())
        pageTextbox->visible = pageCountLabel->visible = pageLabel->visible = false;
    else
    {
        String text = String("of ") + IntToByteString(pageCount).WidenToString();
        SetLabel(pageCountLabel, text);
        // The row grows to the left with the text. For a width of 40 the label moves to x = 254,
        // ending at 284, and the box to 285 with a width of 36, ending at 321 beside the count
        // label.
        int w = Graphics::TextWidth(text);
        pageLabel->position.x = 294 - w;
        pageTextbox->position.x = 325 - w;
        pageTextbox->size.x = w - 4;
        pageTextbox->visible = pageCountLabel->visible = pageLabel->visible = true;
        pageTextbox->SetText(IntToByteString(model->GetPageNum()).WidenToString());
    }
    prevButton->visible = model->GetPageNum() != 1;
    nextButton->visible = model->GetPageNum() < pageCount;
}

void SearchView::NotifySortChanged(SearchModel *model)
{
    const bool best = model->GetSort() == "best";
    sortButton->SetToggled(!best);
    sortButton->SetText(best ? "By votes" : "By date");
    sortButton->SetIcon(best ? 12 : 13);
}

// Deleting and unpublishing are open to users looking at their own saves and to moderators.
// NotifyShowFavouriteChanged sets the same two buttons by a stricter rule, so whichever runs last
// decides.
void SearchView::NotifyShowOwnChanged(SearchModel *model)
{
    ownButton->SetToggled(model->GetShowOwn());
    const bool allowed = model->GetShowOwn() || IsModerator(AuthUser());
    removeSelectedButton->enabled = unpublishSelectedButton->enabled = allowed;
}

void SearchView::NotifyShowFavouriteChanged(SearchModel *model)
{
    favButton->SetToggled(model->GetShowFavourite());
    const bool allowed = !model->GetShowFavourite() && (model->GetShowOwn() || IsModerator(AuthUser()));
    removeSelectedButton->enabled = unpublishSelectedButton->enabled = allowed;
}

void SearchView::NotifySelectedChanged(SearchModel *model)
{
    std::vector<int> selected = model->GetSelected();
    size_t published = 0;
    for (ui::SaveButton *button : saveButtons)
    {
        button->SetSelected(false);
        if (std::find(selected.begin(), selected.end(), button->GetSave()->GetID()) != selected.end())
        {
            button->SetSelected(true);
            published += button->GetSave()->GetPublished();
        }
    }
    ui::Button *bar[] = { removeSelectedButton, unpublishSelectedButton, favouriteSelectedButton,
                          clearSelectionButton };
    if (!selected.empty())
    {
        for (ui::Button *button : bar)
            button->visible = true;
        pageTextbox->visible = pageLabel->visible = pageCountLabel->visible = false;
        // Unpublish is offered only when the published saves exceed half, rounded down: 2 of 3
        // gives 2 > 1 and unpublishes, while 2 of 4 fails 2 > 2 and publishes. Selected saves
        // without a button in the grid count in the total but not as published.
        publishMode = !(published > selected.size() / 2);
        unpublishSelectedButton->SetText(publishMode ? "Publish" : "Unpublish");
    }
    else if (removeSelectedButton->visible)
    {
        // Reached only if the bar was up. Without that test an empty selection would bring back
        // page controls that NotifyPageChanged had hidden for an empty list.
        for (ui::Button *button : bar)
            button->visible = false;
        pageTextbox->visible = pageLabel->visible = pageCountLabel->visible = true;
    }
}

// Fits the buttons to the current user, at construction and after a change of user. The selection
// and the toggled filters stem from the previous user, so they are dealt with first, through the
// controller and the buttons' own actions.
void SearchView::RefreshAccess()
{
    if (controller)
    {
        controller->ClearSelection();
        if (ownButton->IsToggled())
            ownButton->DoAction();
        if (favButton->IsToggled())
            favButton->DoAction();
    }
    const User user = AuthUser();
    if (!user.ID)
    {
        for (ui::Button *button : { ownButton, favButton, favouriteSelectedButton, unpublishSelectedButton,
                                    removeSelectedButton })
            button->enabled = false;
        for (ui::SaveButton *button : saveButtons)
        {
            button->SetSelectable(false);
            button->SetSelected(false);
        }
        return;
    }
    ownButton->enabled = favButton->enabled = favouriteSelectedButton->enabled = true;
    if (IsModerator(user))
    {
        unpublishSelectedButton->enabled = removeSelectedButton->enabled = true;
        for (ui::SaveButton *button : saveButtons)
            button->SetSelectable(true);
    }
}

void SearchView::NotifyAuthUserChanged(Client *)
{
    RefreshAccess();
}

void SearchView::NotifyMessageOfTheDay(Client *sender)
{
    if (!motdLabel)
        return;
    try
    {
        motdLabel->SetText(sender->GetMessageOfTheDay());
    }
    catch (const std::exception &)
    {
        // The label keeps its old text; a malformed message ends its updates.
        if (tagsAttached)
            RemoveComponent(motdLabel);
        delete motdLabel;
        motdLabel = nullptr;
    }
}

void SearchView::Search(String query)
{
    searchField->SetText(query);
    controller->DoSearch(query, true);
}

// Texts of one to three characters start no search and leave the present results standing: "abc"
// waits, "abcd" goes out. An empty text does go out, so clearing the box is itself a search.
void SearchView::SearchTextChanged()
{
    String text = searchField->GetText();
    if (text.size() >= 1 && text.size() <= 3)
        return;
    controller->DoSearch(text, false);
}

// whole is true only if the entire text was a number; otherwise the result is 0, and callers need
// whole to tell that from a typed 0. Limits of 2^30 either way make the value fit an int:
// 5000000000 becomes 1073741824.
int SearchView::ParsedPage(bool &whole) const
{
    String text = pageTextbox->GetText();
    long long value = 0;
    whole = false;
    if (text.empty())
        return 0;
    auto result = text.ParseNumberAt<long long>(value);
    whole = result.afterPos == text.size();
    if (!whole)
        return 0;
    return int(std::max<long long>(std::min<long long>(value, 1 << 30), -(1 << 30)));
}

// Corrects the box while the user types: with 12 pages, 40 turns into 12. An empty box and 0 are
// left alone, so the user can clear it and start again. Each edit restarts the wait of 600 clock
// units.
void SearchView::PageTextChanged()
{
    bool whole = false;
    int value = ParsedPage(whole);
    if (whole && value < 0)
        pageTextbox->SetText("1");
    else if (value > pageCount)
        pageTextbox->SetText(IntToByteString(pageCount).WidenToString());
    pageEditPending = true;
    pageEditDeadline = unsigned(SearchController::Clock()) + 600;
}

void SearchView::OnTick(float)
{
    controller->Update();
    // Because edits push the deadline back, a number typed digit by digit is sent once. The flag
    // also starts out set with a deadline of 0, so one pass happens without an edit.
    if (pageEditPending && pageEditDeadline < unsigned(SearchController::Clock()))
    {
        // Cleared before SetPage, so that an edit set off during that call stays pending instead
        // of being lost.
        pageEditPending = false;
        bool whole = false;
        int value = ParsedPage(whole);
        controller->SetPage(whole && value >= 0 ? value : 0);
    }
}

void SearchView::OnConfirmRequest(int)
{
    controller->DoSearch(searchField->GetText(), true);
}

// The delta is taken as a number of pages with its sign turned: 3 goes back three pages, -1 goes
// forward one, 0 does nothing.
void SearchView::OnMouseWheel(int, int, int delta)
{
    // Negated, the lowest int would not fit.
    if (delta)
        controller->SetPageRelative(-std::max(delta, -std::numeric_limits<int>::max()));
}

// Repeats are dropped, so a held control key switches instant opening on once, and OnKeyRelease
// switches it off.
void SearchView::OnKeyPress(int key, int, bool repeat, bool, bool, bool)
{
    if (repeat)
        return;
    if (key == ui::KeyEscape)
        controller->Exit();
    else if (ui::IsCtrlKey(key))
        controller->InstantOpen(true);
}

void SearchView::OnKeyRelease(int key, int, bool repeat, bool, bool, bool)
{
    if (!repeat && ui::IsCtrlKey(key))
        controller->InstantOpen(false);
}

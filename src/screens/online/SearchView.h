#pragma once
// The online save browser's window (the whole screen): the search row, the message of the day and the
// tag cloud on the front page, the grid of save buttons, and the bottom row with the page controls or,
// while saves are selected, the bulk-action bar. It shows what the model reports and hands every action
// to the controller.
#include <vector>

#include "client/Client.h"
#include "core/String.h"
#include "ui/Window.h"

class SearchController;
class SearchModel;

namespace ui
{
class Button;
class Label;
class RichLabel;
class SaveButton;
class Spinner;
class Textbox;
}

class SearchView : public ui::Window, public ClientListener
{
public:
    SearchView();
    ~SearchView() override;
    void AttachController(SearchController *controller_) { controller = controller_; }

    void NotifySaveListChanged(SearchModel *model);
    void NotifyTagListChanged(SearchModel *model);
    void NotifyPageChanged(SearchModel *model);
    void NotifySortChanged(SearchModel *model);
    void NotifyShowOwnChanged(SearchModel *model);
    void NotifyShowFavouriteChanged(SearchModel *model);
    void NotifySelectedChanged(SearchModel *model);
    void NotifyAuthUserChanged(Client *sender) override;
    void NotifyMessageOfTheDay(Client *sender) override;
    virtual void Search(String query);

    void OnTick(float dt) override;
    void OnConfirmRequest(int source) override;
    void OnMouseWheel(int x, int y, int delta) override;
    void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
    void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

    // The search-box and page-box rules, run on every edit of those boxes.
    void SearchTextChanged();
    void PageTextChanged();

    // What tests and the program look at.
    const std::vector<ui::SaveButton *> &GetSaveButtons() const { return saveButtons; }
    const std::vector<ui::Button *> &GetTagButtons() const { return tagButtons; }
    ui::Textbox *GetSearchField() const { return searchField; }
    ui::Textbox *GetPageTextbox() const { return pageTextbox; }
    ui::Label *GetPageCountLabel() const { return pageCountLabel; }
    ui::Label *GetErrorLabel() const { return errorLabel; }
    ui::Button *GetRemoveSelectedButton() const { return removeSelectedButton; }
    ui::Button *GetUnpublishSelectedButton() const { return unpublishSelectedButton; }
    ui::Button *GetFavouriteSelectedButton() const { return favouriteSelectedButton; }
    ui::Button *GetOwnButton() const { return ownButton; }
    ui::Button *GetFavButton() const { return favButton; }
    ui::Button *GetSortButton() const { return sortButton; }
    ui::Button *GetNextButton() const { return nextButton; }
    ui::Button *GetPrevButton() const { return prevButton; }

private:
    void RefreshAccess();
    int ParsedPage(bool &whole) const;

    SearchController *controller = nullptr;
    SearchModel *lastModel = nullptr;
    std::vector<ui::SaveButton *> saveButtons;
    std::vector<ui::Button *> tagButtons;
    ui::Button *favButton = nullptr;
    ui::Button *nextButton = nullptr;
    ui::Button *prevButton = nullptr;
    ui::Label *errorLabel = nullptr;
    ui::Textbox *searchField = nullptr;
    ui::Textbox *pageTextbox = nullptr;
    ui::Label *pageLabel = nullptr;
    ui::Label *pageCountLabel = nullptr;
    ui::Label *tagsLabel = nullptr;
    ui::RichLabel *motdLabel = nullptr;
    ui::Button *sortButton = nullptr;
    ui::Button *ownButton = nullptr;
    ui::Spinner *loadingSpinner = nullptr;
    ui::Button *removeSelectedButton = nullptr;
    ui::Button *unpublishSelectedButton = nullptr;
    ui::Button *favouriteSelectedButton = nullptr;
    ui::Button *clearSelectionButton = nullptr;
    bool pageEditPending = true;
    unsigned int pageEditDeadline = 0;
    int pageCount = 0;
    bool publishMode = false;
    // tagsLabel and motdLabel are attached only while the tag cloud shows; the view owns them always.
    bool tagsAttached = false;
};

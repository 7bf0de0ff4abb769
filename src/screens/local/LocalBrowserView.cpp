/*
 * Builds the stamp browser's window, turns clicks, typing, the wheel and keys into controller
 * calls, and redraws from the model in the three Notify methods. The button actions look up the
 * view's controller at each event, so they do nothing until one is attached. A typed page number
 * is not followed at once: each edit restarts a delay, and OnTick makes the jump when it has run
 * out. The limit for the typed number is the page count remembered by the last NotifyPageChanged.
 */
#include "screens/local/LocalBrowserView.h"

#include "save/SaveFile.h"
#include "graphics/Graphics.h"
#include "screens/local/LocalBrowserController.h"
#include "ui/Button.h"
#include "ui/Clipboard.h"
#include "ui/Keys.h"
#include "ui/Label.h"
#include "ui/SaveButton.h"
#include "ui/Textbox.h"

namespace
{
class RelativePageAction : public ui::ButtonAction
{
public:
    RelativePageAction(LocalBrowserView *view_, int offset_) : view(view_), offset(offset_) {}
    void OnAction(ui::Button *) override
    {
        if (view->GetController())
            view->GetController()->MovePages(offset);
    }

private:
    LocalBrowserView *view;
    int offset;
};

class UndeleteAction : public ui::ButtonAction
{
public:
    explicit UndeleteAction(LocalBrowserView *view_) : view(view_) {}
    void OnAction(ui::Button *) override
    {
        if (view->GetController())
            view->GetController()->RescanStamps();
    }

private:
    LocalBrowserView *view;
};

class RemoveSelectedAction : public ui::ButtonAction
{
public:
    explicit RemoveSelectedAction(LocalBrowserView *view_) : view(view_) {}
    void OnAction(ui::Button *) override
    {
        if (view->GetController())
            view->GetController()->RemoveSelected();
    }

private:
    LocalBrowserView *view;
};

class PageNumAction : public ui::TextboxAction
{
public:
    explicit PageNumAction(LocalBrowserView *view_) : view(view_) {}
    void OnTextChanged(ui::Textbox *) override { view->PageNumberEdited(); }

private:
    LocalBrowserView *view;
};

class SaveOpenAction : public ui::SaveButtonAction
{
public:
    explicit SaveOpenAction(LocalBrowserView *view_) : view(view_) {}
    void OnAction(ui::SaveButton *sender) override
    {
        if (sender->GetSaveFile() && view->GetController())
            view->GetController()->ChooseStamp(sender->GetSaveFile());
    }
    void OnSelectionChanged(ui::SaveButton *sender) override
    {
        // The selection is keyed by file name, so the name is passed on here and not the pointer
        // that ChooseStamp takes.
        if (sender->GetSaveFile() && view->GetController())
            view->GetController()->SetStampSelected(sender->GetSaveFile()->GetFileName(), sender->GetSelected());
    }

private:
    LocalBrowserView *view;
};

// The whole text as a number (its low 32 bits), or 0 when it is not one; negative when typed so.
bool WholeNumber(const String &text, int &value)
{
    long long number = 0;
    auto result = text.ParseNumberAt(number);
    // The number has to end exactly where the text ends, otherwise the whole text is refused. The
    // empty text needs its own test, because a parse that ends at position 0 would match its size
    // of 0.
    if (text.empty() || result.separatorPos != text.size())
    {
        value = 0;
        return false;
    }
    // Larger numbers wrap to their low 32 bits: 4294967297 becomes 1, and 4294967295 becomes -1,
    // which the callers then handle as a negative number.
    value = int(uint32_t(uint64_t(number)));
    return true;
}
}

LocalBrowserView::LocalBrowserView() : ui::Window(ui::Point(0, 0), ui::Point(629, 424))
{
    nextButton = &Add<ui::Button>(ui::Point(577, 406), ui::Point(50, 16), String("Next ") + String(U"\uE015"));
    nextButton->style.horizontalAlign = 2;
    nextButton->style.verticalAlign = 1;
    nextButton->SetAction(new RelativePageAction(this, 1));

    previousButton = &Add<ui::Button>(ui::Point(2, 406), ui::Point(50, 16), String(U"\uE016") + String(" Prev"));
    previousButton->style.horizontalAlign = 0;
    previousButton->style.verticalAlign = 1;
    previousButton->SetAction(new RelativePageAction(this, -1));

    rescanButton = &Add<ui::Button>(ui::Point(507, 406), ui::Point(60, 16), String("Rescan"));
    rescanButton->SetAction(new UndeleteAction(this));

    pageCaption = &Add<ui::Label>(ui::Point(0, 406), ui::Point(30, 16), String("Page"));
    pageCaption->style.horizontalAlign = 2;

    pageCountCaption = &Add<ui::Label>(ui::Point(320, 406), ui::Point(50, 16), String());
    pageCountCaption->style.horizontalAlign = 0;

    pageNumberBox = &Add<ui::Textbox>(ui::Point(283, 406), ui::Point(41, 16), String());
    pageNumberBox->SetInputFilter(3);
    pageNumberBox->SetTextChangedAction(new PageNumAction(this));

    // Delete lies over the page controls (x 264 to 364, with the page box starting at 283), so it
    // starts hidden and NotifySelectedChanged swaps the two.
    deleteButton = &Add<ui::Button>(ui::Point(264, 406), ui::Point(100, 16), String("Delete"));
    deleteButton->visible = false;
    deleteButton->SetAction(new RemoveSelectedAction(this));
}

LocalBrowserView::~LocalBrowserView() = default;

int LocalBrowserView::TypedPage() const
{
    // Needs no start value, because WholeNumber writes it on both of its paths; text that is no
    // number therefore gives page 0, as a negative number does.
    int value;
    WholeNumber(pageNumberBox->GetText(), value);
    return value < 0 ? 0 : value;
}

void LocalBrowserView::PageNumberEdited()
{
    int value;
    bool whole = WholeNumber(pageNumberBox->GetText(), value);
    // With 7 pages, -3 is replaced by 1 and 9 by 7. Text that is no number counts as 0, passes
    // both tests and stays as typed, so the box can be emptied while editing.
    if (whole && value < 0)
        pageNumberBox->SetText(String("1"));
    else if (value > shownPageCount)
        pageNumberBox->SetText(String(std::to_string(shownPageCount).c_str()));
    pageEditPending = true;
    // Each edit moves the deadline to 600 ms from now, so typing 1 and then 2 in quick succession
    // leads to one jump to page 12, without loading page 1 first.
    pageEditDeadline = ui::ElapsedMilliseconds() + 600;
}

void LocalBrowserView::NotifySavesListChanged(LocalBrowserModel *model)
{
    std::vector<SaveFile *> stamps = model->GetPageStamps();
    for (ui::SaveButton *button : pageButtons)
    {
        // The button leaves the window before it is deleted, so that the window keeps no pointer
        // to freed memory.
        RemoveComponent(button);
        delete button;
    }
    pageButtons.clear();

    // At 629 by 424 a cell is 125 wide and (424 - 68) / 4 = 89 high. The 68 is the 52 above the
    // grid plus 16 below it; the last row starts at 319 and its buttons end at 404, just above the
    // controls at 406.
    const int cellWidth = size.x / 5, cellHeight = (size.y - 68) / 4;
    for (size_t i = 0; i < stamps.size() && i < 20; i++)
    {
        // The grid fills row by row: index 7 gives column 2 and row 1, so its button stands at x
        // 252, y 141.
        int col = int(i) % 5, row = int(i) / 5;
        auto *button = &Add<ui::SaveButton>(ui::Point(cellWidth * col + 2, cellHeight * row + 52),
                                            ui::Point(cellWidth - 4, cellHeight - 4), stamps[i]);
        button->SetSelectable(true);
        button->SetAction(new SaveOpenAction(this));
        pageButtons.push_back(button);
    }
}

void LocalBrowserView::NotifyPageChanged(LocalBrowserModel *model)
{
    shownPageCount = model->GetPageCount();
    if (model->GetPageStamps().empty())
    {
        pageNumberBox->visible = false;
        pageCountCaption->visible = false;
        pageCaption->visible = false;
    }
    else
    {
        String countText = String("of ") + String(std::to_string(shownPageCount).c_str());
        pageCountCaption->SetText(countText);
        int w = Graphics::TextWidth(countText);
        // The count text stays at 320 and the other two make room to its left by its width. For a
        // width of 35 the caption starts at 259 and ends at 289, and the box runs from 290 to 321,
        // so a longer count also gives a wider box.
        pageCaption->position.x = 294 - w;
        pageNumberBox->position.x = 325 - w;
        pageNumberBox->size.x = w - 4;
        pageCountCaption->position.x = 320;
        pageNumberBox->visible = true;
        pageCountCaption->visible = true;
        pageCaption->visible = true;
        pageNumberBox->SetText(String(std::to_string(model->GetPage()).c_str()));
    }
    // Each button is hidden at its own end of the range, and both are hidden when page 1 is also
    // the last.
    previousButton->visible = model->GetPage() != 1;
    nextButton->visible = model->GetPage() != shownPageCount;
}

void LocalBrowserView::NotifySelectedChanged(LocalBrowserModel *model)
{
    std::vector<ByteString> selection = model->GetSelection();
    for (ui::SaveButton *button : pageButtons)
    {
        bool selected = false;
        // Stamps are matched by file name, so the marks can be set again on buttons that were
        // newly made for the same page.
        for (const ByteString &id : selection)
            selected = selected || (button->GetSaveFile() && button->GetSaveFile()->GetFileName() == id);
        button->SetSelected(selected);
    }
    if (!selection.empty())
    {
        deleteButton->visible = true;
        pageNumberBox->visible = false;
        pageCountCaption->visible = false;
        pageCaption->visible = false;
    }
    else if (deleteButton->visible)
    {
        // Reached only when Delete was showing. Otherwise the page controls stay as
        // NotifyPageChanged left them, which means hidden on an empty page.
        deleteButton->visible = false;
        pageNumberBox->visible = true;
        pageCountCaption->visible = true;
        pageCaption->visible = true;
    }
}

void LocalBrowserView::OnTick(float)
{
    if (controller)
        controller->Update();
    if (pageEditPending && ui::ElapsedMilliseconds() > pageEditDeadline)
    {
        // Cleared before the jump, so that one pause in typing leads to one GoToPage and not to
        // one on every later tick.
        pageEditPending = false;
        if (controller)
            controller->GoToPage(TypedPage());
    }
}

void LocalBrowserView::OnMouseWheel(int, int, int delta)
{
    // The sign is turned round: a delta of 1 goes back one page, and -2 goes forward two.
    if (delta && controller)
        controller->MovePages(-delta);
}

void LocalBrowserView::OnKeyPress(int key, int, bool repeat, bool, bool, bool)
{
    // Repeats of a held key are dropped, so holding Ctrl or Escape acts once.
    if (repeat || !controller)
        return;
    if (key == ui::KeyEscape)
        controller->Exit();
    else if (ui::IsCtrlKey(key))
        controller->SetMoveToFront(false);
}

void LocalBrowserView::OnKeyRelease(int key, int, bool repeat, bool, bool, bool)
{
    if (repeat || !controller)
        return;
    // Undoes what OnKeyPress did: moving to the front is off only while Ctrl is held, and true is
    // also the model's starting value.
    if (ui::IsCtrlKey(key))
        controller->SetMoveToFront(true);
}

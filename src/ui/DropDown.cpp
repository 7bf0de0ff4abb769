/*
 * Implements a choice box and the temporary window that lists its options. A press creates the
 * list, whose buttons each carry an option's text; choosing one closes the list, selects by that
 * text, notifies the action and marks the list for deletion. The box and its list point at each
 * other, and each destructor clears the other's pointer, so either may go first. The selection is
 * an index, with -1 for none, and must be kept in step with the options.
 */
#include "ui/DropDown.h"

#include "graphics/Graphics.h"

#include <algorithm>

namespace ui
{
void DropDownAction::OnOptionChanged(DropDown *, DropDownOption) {}
DropDownAction::~DropDownAction() = default;

DropDown::DropDown(Point position_, Point size_) : Component(position_, size_) {}

DropDown::~DropDown()
{
    // An open list then finds no drop-down and its buttons only close it.
    if (openList)
        openList->dropDown = nullptr;
}

void DropDown::AddOption(DropDownOption option)
{
    // Compares text and value together, so ("A", 1) and ("A", 2) can both be present.
    if (std::find(options.begin(), options.end(), option) == options.end())
        options.push_back(std::move(option));
}

void DropDown::RemoveOption(const String &text)
{
    for (int i = 0; i < int(options.size());)
    {
        if (options[i].first != text)
        {
            ++i;
            continue;
        }
        // The next option slides into place i, so i does not advance. Removing "A" from A, B, A, C
        // with C selected moves the selection from 3 to 2 to 1, which is C in the remaining B, C.
        options.erase(options.begin() + i);
        if (i == selected)
            selected = -1;
        else if (i < selected)
            --selected;
    }
}

void DropDown::SetOptions(std::vector<DropDownOption> newOptions)
{
    options = std::move(newOptions);
    // The index is kept, not the option: a selection of 1 now means the second entry of the new
    // list.
    if (selected >= int(options.size()))
        selected = -1;
}

DropDownOption DropDown::SelectedOption() const
{
    if (selected < 0 || selected >= int(options.size()))
        return { String(), -1 };
    return options[selected];
}

void DropDown::Select(int index)
{
    // The index must be valid, and both callers pass one they have just found. The action is not
    // told here, so selecting from code raises no OnOptionChanged.
    selected = index;
    LayoutText(options[index].first);
}

void DropDown::SelectByText(const String &text)
{
    for (int i = 0; i < int(options.size()); ++i)
        if (options[i].first == text)
            return Select(i);
}

void DropDown::SelectByValue(int value)
{
    for (int i = 0; i < int(options.size()); ++i)
        if (options[i].second == value)
            return Select(i);
}

void DropDown::Draw(Point screenPosition)
{
    if (!drawn)
    {
        // Select may have run already, but a relayout request or a selection kept by SetOptions
        // still needs the text placed before it is drawn.
        if (selected >= 0)
            LayoutText(options[selected].first);
        drawn = true;
    }
    const Colour background = mouseInside ? style.backgroundHover : style.backgroundNormal;
    const Colour textColour = mouseInside ? style.textHover : style.textNormal;
    const Colour border = mouseInside ? style.borderHover : style.borderNormal;
    Graphics &g = *Surface();
    const int x = screenPosition.x, y = screenPosition.y;
    // The fill reaches one pixel beyond the border on each side: a 100 by 16 box is filled as 102
    // by 18.
    g.FillRect(x - 1, y - 1, size.x + 2, size.y + 2, background.red, background.green, background.blue, background.alpha);
    g.DrawRect(x, y, size.x, size.y, border.red, border.green, border.blue, border.alpha);
    if (selected >= 0)
        g.DrawText(x + textPosition.x, y + textPosition.y, options[selected].first, textColour.red, textColour.green,
            textColour.blue, textColour.alpha);
}

void DropDown::OnMouseEnter(int, int)
{
    mouseInside = true;
}

void DropDown::OnMouseLeave(int, int)
{
    mouseInside = false;
}

void DropDown::OnMousePressInside(int, int, int)
{
    // Nothing here owns the list; it marks itself for deletion when a choice is made or it is
    // cancelled, and its destructor resets openList.
    auto *list = new DropDownWindow(this);
    openList = list;
    list->MakeCurrent();
}

// Holds its own copy of the text, so the choice does not depend on the row's index still being
// right when it is clicked.
class DropDownWindow::ItemSelectedAction : public ButtonAction
{
public:
    ItemSelectedAction(DropDownWindow *list_, String text_) : list(list_), text(std::move(text_)) {}

    void OnAction(Button *) override
    {
        list->CloseIfCurrent();
        // The drop-down's action may delete the drop-down (which unhooks it from the list), never the list.
        if (DropDown *dropDown = list->dropDown)
        {
            dropDown->SelectByText(text);
            const auto &options = dropDown->options;
            // The lookup is by text, as in SelectByText, so the option reported is the one just
            // selected. With ("A", 1) and ("A", 2), either row gives ("A", 1).
            auto it = std::find_if(options.begin(), options.end(), [this](const DropDownOption &o) { return o.first == text; });
            if (dropDown->action && it != options.end())
                dropDown->action->OnOptionChanged(dropDown, *it);
        }
        list->MarkForDeletion();
    }

private:
    DropDownWindow *list;
    String text;
};

// Placed over the drop-down: 5 pixels to its left and 3 above, 10 wider, one 16-pixel row per option.
DropDownWindow::DropDownWindow(DropDown *dropDown_)
    : Window(dropDown_->ScreenPosition() - Point(5, 3), Point(dropDown_->size.x + 10, 16 * int(dropDown_->options.size()) + 1)),
      dropDown(dropDown_), listStyle(dropDown_->style)
{
    for (int i = 0; i < int(dropDown->options.size()); ++i)
    {
        // Rows are 16 apart and start at 1: three options give y 1, 17 and 33, ending at 49, the
        // window's height of 16 * 3 + 1.
        auto &button = Add<Button>(Point(1, 16 * i + 1), Point(size.x - 2, 16), dropDown->options[i].first);
        button.style = listStyle;
        // Neighbouring rows share one frame line.
        if (i > 0)
            button.style.borderTop = 0;
        button.SetAction(new ItemSelectedAction(this, dropDown->options[i].first));
    }
}

DropDownWindow::~DropDownWindow()
{
    // Clears the link only if it still refers to this list, so that a newer list's link is not
    // lost.
    if (dropDown && dropDown->openList == this)
        dropDown->openList = nullptr;
}

void DropDownWindow::OnDraw()
{
    Surface()->ClearRect(position.x, position.y, size.x, size.y);
}

void DropDownWindow::OnCancelRequest(int)
{
    // Ends the list without a choice: the selection stays and the action hears nothing.
    CloseIfCurrent();
    MarkForDeletion();
}
}

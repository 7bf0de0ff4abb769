/*
 * Lists tools whose names match the typed text and puts the chosen one into a slot. Each text
 * change ranks the tools again and rebuilds the grid of buttons, and the best match is kept for
 * the OK button and the Return key. Picking a tool, cancelling or pressing Escape only sets a
 * flag, and the next tick closes the window. Modifier keys are tracked from key events, because a
 * click's meaning depends on them.
 */
#include "game/windows/ElementSearchActivity.h"

#include <algorithm>
#include <memory>

#include "core/ImageBuffer.h"
#include "game/model/Favorite.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/model/Menu.h"
#include "game/tools/Tool.h"
#include "game/view/ToolButton.h"
#include "graphics/Graphics.h"
#include "ui/Button.h"
#include "ui/Colour.h"
#include "ui/Keys.h"
#include "ui/Label.h"
#include "ui/Textbox.h"

namespace
{
// ASCII letters only: names with other letters match only in their own case.
ByteString LowerAscii(ByteString text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

class SearchChanged : public ui::TextboxAction
{
public:
    explicit SearchChanged(ElementSearchActivity *window_) : window(window_) {}
    void OnTextChanged(ui::Textbox *sender) override { window->SearchTools(sender->GetText()); }

private:
    ElementSearchActivity *window;
};

// Must be attached to a ToolButton only, because the sender is cast without a check.
class ResultAction : public ui::ButtonAction
{
public:
    ResultAction(ElementSearchActivity *window_, Tool *tool_) : window(window_), tool(tool_) {}
    void OnAction(ui::Button *sender) override
    {
        const int state = static_cast<ToolButton *>(sender)->GetSelectionState();
        // Skips the action when the button holds no slot from 0 to 2, such as after a click with
        // an extra mouse button on an unselected tool.
        if (state >= 0 && state <= 2)
            window->SetActiveTool(state, tool);
    }

private:
    ElementSearchActivity *window;
    Tool *tool;
};
}

ElementSearchActivity::ElementSearchActivity(GameController *controller_, std::vector<Tool *> tools_)
    : WindowActivity(ui::Point(-1, -1), ui::Point(236, 302)), controller(controller_), tools(std::move(tools_))
{
    auto *title = &Add<ui::Label>(ui::Point(4, 5), ui::Point(size.x - 8, 15), String("Element Search"));
    title->textColour = ui::InfoTitleColour;
    title->style.horizontalAlign = 0;

    searchField = &Add<ui::Textbox>(ui::Point(8, 23), ui::Point(size.x - 16, 17));
    searchField->style.horizontalAlign = 0;
    searchField->SetTextChangedAction(new SearchChanged(this));
    SetFocus(searchField);

    auto *close = &Add<ui::Button>(ui::Point(0, size.y - 15), ui::Point(size.x / 2 + 1, 15), String("Close"));
    close->SetAction(new ui::CallAction([this] { CloseAction(); }));
    auto *ok = &Add<ui::Button>(ui::Point(size.x / 2, size.y - 15), ui::Point(size.x / 2, 15), String("OK"));
    ok->SetAction(new ui::CallAction([this] { OkAction(); }));

    // An empty query matches every name as a prefix, so the window opens with the tools in their
    // menu order, as many as fit.
    SearchTools(String());
}

// Gathers the menus' tools in menu order, then the unlisted ones. Nothing removes duplicates, so a
// tool in two menus is listed twice.
ElementSearchActivity *ElementSearchActivity::Open(GameController *controller)
{
    std::vector<Tool *> all;
    for (Menu *menu : controller->GetMenuList())
        for (Tool *tool : menu->GetToolList())
            all.push_back(tool);
    for (Tool *tool : controller->GetModel()->GetUnlistedTools())
        all.push_back(tool);
    return new ElementSearchActivity(controller, std::move(all));
}

// Puts exact matches first, then names starting with the query, then names containing it, each
// group in its original order. For "sand", SAND comes before SANDBAG, and QUICKSAND comes last.
std::vector<Tool *> ElementSearchActivity::Rank(const std::vector<Tool *> &tools, const String &query)
{
    const ByteString wanted = LowerAscii(query.ToUtf8());
    std::vector<Tool *> exact, prefix, contained;
    for (Tool *tool : tools)
    {
        const ByteString name = LowerAscii(tool->GetName());
        if (name == wanted)
            exact.push_back(tool);
        else if (name.compare(0, wanted.size(), wanted) == 0)
            prefix.push_back(tool);
        else if (name.find(wanted) != ByteString::npos)
            contained.push_back(tool);
    }
    exact.insert(exact.end(), prefix.begin(), prefix.end());
    exact.insert(exact.end(), contained.begin(), contained.end());
    return exact;
}

void ElementSearchActivity::SearchTools(const String &query)
{
    firstResult = nullptr;
    // Each button leaves the window's components before it is deleted, so the window keeps no
    // pointer to a dead one.
    for (ToolButton *button : toolButtons)
        RemoveComponent(button), delete button;
    toolButtons.clear();

    const ui::Point origin(searchField->position.x + 2, searchField->position.y + searchField->size.y + 10);
    int column = 0, row = 0;
    for (Tool *tool : Rank(tools, query))
    {
        // Stops before a row would reach the bottom buttons. With the list starting at y = 50 and
        // a height of 302, the last row begins at offset 209 (276 < 279), which makes 12 rows.
        if (origin.y + row + 17 >= size.y - 23)
            break;
        // Rank puts the best match first, so this is the tool that OK and Return pick.
        if (!firstResult)
            firstResult = tool;
        std::unique_ptr<ImageBuffer> icon = tool->GetIcon(26, 14);
        auto *button = &Add<ToolButton>(ui::Point(origin.x + column, origin.y + row), ui::Point(30, 18),
            icon ? ByteString() : tool->GetName(), tool->GetIdentifier(), tool->GetDescription());
        if (icon)
            button->style.SetIconImage(icon.get());
        button->style.backgroundNormal = ui::Colour(tool->colRed, tool->colGreen, tool->colBlue, 255);
        button->SetAction(new ResultAction(this, tool));
        // A tool held in several slots shows the lowest one, since the loop stops at the first
        // match.
        for (int selection = 0; selection < 3; selection++)
            if (controller && controller->GetActiveTool(selection) == tool)
            {
                button->SetSelectionState(selection);
                break;
            }
        toolButtons.push_back(button);
        // With a field 220 wide, columns start at 0, 31 and so on up to 186, giving seven per row.
        if (column + 60 < searchField->size.x)
            column += 31;
        else
        {
            row += 19;
            column = 0;
        }
    }
}

void ElementSearchActivity::SetActiveTool(int selection, Tool *tool)
{
    // Only a flag, because this can run inside a result button's action; the window closes in a
    // later OnTick.
    exit = true;
    if (!controller)
        return;
    // Ctrl+Shift adds a favourite and leaves the slots alone. Ctrl+Alt fills slot 3, but only for
    // identifiers containing DEFAULT_PT_; other tools go to the clicked slot.
    if (ctrlPressed && shiftPressed && !altPressed)
    {
        Favorite::Ref().AddFavorite(tool->GetIdentifier());
        controller->RebuildFavoritesMenu();
    }
    else if (ctrlPressed && altPressed && !shiftPressed && tool->GetIdentifier().find("DEFAULT_PT_") != ByteString::npos)
        controller->SetActiveTool(3, tool);
    else
        controller->SetActiveTool(selection, tool);
}

// With no match this does nothing and the window stays open, unlike the Return key, which closes
// it either way.
void ElementSearchActivity::OkAction()
{
    if (firstResult)
        SetActiveTool(0, firstResult);
}

// The position is ignored, as OnDraw puts the tip at a fixed place. The flag lasts one tick, so
// the caller must repeat the call to keep the tip visible.
void ElementSearchActivity::ShowHint(ui::Point, String text)
{
    toolTip = std::move(text);
    isToolTipFadingIn = true;
}

void ElementSearchActivity::OnTick(float dt)
{
    if (exit)
    {
        Exit();
        return;
    }
    if (isToolTipFadingIn)
    {
        isToolTipFadingIn = false;
        if (toolTipPresence < 120)
            toolTipPresence += std::max(2, int(2 * dt));
    }
    else if (toolTipPresence > 0)
        toolTipPresence = std::max(0, toolTipPresence - std::max(1, int(dt)));
}

void ElementSearchActivity::OnDraw()
{
    Graphics *g = Surface();
    if (!g)
        return;
    g->ClearRect(position.x - 2, position.y - 2, size.x + 3, size.y + 3);
    g->DrawRect(position.x, position.y, size.x, size.y, 255, 255, 255, 255);
    const int top = searchField->position.y + searchField->size.y;
    // Frames the result area. With the field's bottom at 40, the frame runs from 48 to 279 and
    // ends above the buttons at 287.
    g->DrawRect(position.x + searchField->position.x, position.y + top + 8, searchField->size.x, size.y - top - 31,
        255, 255, 255, 180);
    // Opacity rises by 5 per unit and reaches 255 at 51, so higher values change only how long the
    // tip lingers.
    if (toolTipPresence && !toolTip.empty())
        g->DrawText(10, size.y + 70, toolTip, 255, 255, 255, toolTipPresence < 52 ? toolTipPresence * 5 : 255);
}

void ElementSearchActivity::OnKeyPress(int key, int, bool repeat, bool, bool, bool)
{
    if (repeat)
        return;
    switch (key)
    {
    case ui::KeyReturn:
    case ui::KeyKeypadEnter:
        // Goes straight to the controller, so held modifier keys do not change what Return does,
        // as they would for a click.
        if (firstResult && controller)
            controller->SetActiveTool(0, firstResult);
        exit = true;
        break;
    case ui::KeyEscape:
        exit = true;
        break;
    case ui::KeyLCtrl:
    case ui::KeyRCtrl:
        ctrlPressed = true;
        break;
    case ui::KeyLShift:
    case ui::KeyRShift:
        shiftPressed = true;
        break;
    case ui::KeyLAlt:
    case ui::KeyRAlt:
        altPressed = true;
        break;
    default:
        break;
    }
}

void ElementSearchActivity::OnKeyRelease(int key, int, bool repeat, bool, bool, bool)
{
    if (repeat)
        return;
    if (ui::IsAltKey(key))
        altPressed = false;
    else if (ui::IsCtrlKey(key))
        ctrlPressed = false;
    else if (ui::IsShiftKey(key))
        shiftPressed = false;
}

void ElementSearchActivity::OnCancelRequest(int source)
{
    // A press outside the window closes it as Escape does, without picking anything.
    if (source == 0)
        exit = true;
}

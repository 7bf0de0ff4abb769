/*
 * Keeps a list of entries and turns it into a window of buttons each time the menu is shown. A
 * clicked button's action passes its id to OnItemPicked, which closes the menu. During a mouse
 * release the id is only stored, and DispatchMouseUp hands it to the source once the window's own
 * dispatch has returned. The menu survives closing, so the same object can be shown again.
 */
#include "ui/ContextMenu.h"

#include "graphics/Graphics.h"

#include <algorithm>

namespace ui
{
class ContextMenu::ItemSelectedAction : public ButtonAction
{
public:
    ItemSelectedAction(ContextMenu *menu_, int id_) : menu(menu_), id(id_) {}
    void OnAction(Button *) override { menu->OnItemPicked(id); }

private:
    ContextMenu *menu;
    int id;
};

// Position and size are placeholders until Show computes them from the entries and the point.
ContextMenu::ContextMenu(Component *source_)
    : Window(Point(0, 0), Point(0, 0)), source(source_), menuStyle(source_->style)
{
}

ContextMenu::~ContextMenu()
{
    *alive = false;
}

void ContextMenu::AddItem(ContextMenuEntry entry)
{
    entries.push_back(std::move(entry));
}

void ContextMenu::RemoveItem(int id)
{
    auto it = std::find_if(entries.begin(), entries.end(), [id](const ContextMenuEntry &e) { return e.id == id; });
    if (it != entries.end())
        entries.erase(it);
}

void ContextMenu::SetItemText(int id, String text)
{
    auto it = std::find_if(entries.begin(), entries.end(), [id](const ContextMenuEntry &e) { return e.id == id; });
    if (it != entries.end())
        it->text = std::move(text);
}

void ContextMenu::Show(int x, int y)
{
    for (Button *button : entryButtons)
    {
        // Taken off the window's component list before deletion, so that the list never holds a
        // dangling pointer.
        RemoveComponent(button);
        delete button;
    }
    entryButtons.clear();

    // Rows are 15 pixels apart and 16 high, so neighbours overlap by one. Three entries give a
    // height of 47, with buttons at y 1, 16 and 31, the last ending at 47.
    size = Point(100, 16 * int(entries.size()) - 1);
    position.x = x <= Graphics::Width - size.x ? x : x - size.x;
    // A menu that would pass the bottom moves up by its own height but not above 0: y 300 with
    // height 47 gives 253.
    position.y = y + size.y > Graphics::Height ? y - std::min(size.y, y) : y;

    for (size_t i = 0; i < entries.size(); ++i)
    {
        auto *button = &Add<Button>(Point(1, 1 + 15 * int(i)), Point(size.x - 2, 16), entries[i].text);
        button->style = menuStyle;
        button->enabled = entries[i].enabled;
        button->SetAction(new ItemSelectedAction(this, entries[i].id));
        entryButtons.push_back(button);
    }
    MakeCurrent();
}

void ContextMenu::OnItemPicked(int id)
{
    CloseIfCurrent();
    StopDispatch();
    // Outside a mouse release there is no dispatch to wait for, so the source is told at once.
    if (releasing)
        pendingChoice = id;
    else
        source->OnMenuItemChosen(id);
}

void ContextMenu::DispatchMouseUp(int x, int y, int button)
{
    // The window deletes itself at the end of a dispatch when it was flagged for deletion.
    const std::shared_ptr<bool> stillHere = alive;
    releasing = true;
    Window::DispatchMouseUp(x, y, button);
    // The local pointer keeps the flag readable after the destructor has set it to false; in that
    // case no member may be touched, not even releasing.
    if (!*stillHere)
        return;
    releasing = false;
    if (!pendingChoice)
        return;
    // From here on nothing of the menu is touched: the source may delete it.
    const int id = *pendingChoice;
    Component *const target = source;
    // Cleared before the call, because the menu may be gone afterwards and a later release must
    // not report the same choice again.
    pendingChoice.reset();
    target->OnMenuItemChosen(id);
}

void ContextMenu::OnDraw()
{
    Graphics &g = *Surface();
    g.FillRect(position.x, position.y, size.x, size.y, 100, 100, 100, 255);
    const Colour c = menuStyle.backgroundNormal;
    g.DrawRect(position.x, position.y, size.x, size.y, c.red, c.green, c.blue, c.alpha);
}

void ContextMenu::OnMouseDown(int x, int y, int)
{
    // Compares with the window's own position, so the edges count as outside: at position 10 and
    // width 100, x from 11 to 109 is inside.
    const bool inside = x > position.x && x < position.x + size.x && y > position.y && y < position.y + size.y;
    if (!inside)
        CloseIfCurrent();
}
}

#pragma once
// The pop-up menu a component offers on a right click: a window of entry buttons shown at a point,
// reporting the chosen entry's id back to the component, which owns the menu.
//
// The source is told of a choice only once the menu's own dispatch of that click has ended, so the
// source may delete itself, its window and with them this menu from OnMenuItemChosen, or show the
// menu again, without anything of the menu still running.
#include "ui/Button.h"
#include "ui/ComponentStyle.h"
#include "ui/Window.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui
{
struct ContextMenuEntry
{
    ContextMenuEntry(int id_, String text_, bool enabled_ = true) : id(id_), text(std::move(text_)), enabled(enabled_) {}
    // Chosen by the owner.
    int id;
    String text;
    bool enabled;
};

class ContextMenu : public Window, public ButtonAction
{
public:
    bool IsModal() const override { return true; }
    // A window at (0, 0) of size (0, 0); the style is a copy of the source's, taken now.
    explicit ContextMenu(Component *source);
    ~ContextMenu() override;

    void DispatchMouseUp(int x, int y, int button) override;

    // Closes the menu and tells the source's OnMenuItemChosen.
    virtual void OnItemPicked(int id);
    // Changes to the entries show at the next Show.
    virtual void AddItem(ContextMenuEntry entry);
    // The first entry with the id, if any.
    virtual void RemoveItem(int id);
    virtual void SetItemText(int id, String text);
    // Rebuilds the entry buttons and shows the menu at the surface point, moved left or up where it
    // would leave the surface.
    virtual void Show(int x, int y);

    const std::vector<ContextMenuEntry> &Entries() const { return entries; }
    const std::vector<Button *> &EntryButtons() const { return entryButtons; }

protected:
    void OnDraw() override;
    // A press anywhere but strictly inside closes the menu; it is kept for the next right click.
    void OnMouseDown(int x, int y, int button) override;

private:
    class ItemSelectedAction;

    // Owned by the window's component list.
    std::vector<Button *> entryButtons;
    std::vector<ContextMenuEntry> entries;
    Component *source;
    ComponentStyle menuStyle;
    // While the menu dispatches a mouse release, a choice waits here for the dispatch to end.
    bool releasing = false;
    std::optional<int> pendingChoice;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
}

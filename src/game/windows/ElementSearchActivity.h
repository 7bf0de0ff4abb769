#pragma once
// The element search: a small window in which part of a tool's name is typed and the tool picked from the
// matching buttons (exact names first, then names starting with the text, then names containing it).
// The mouse button used picks the slot; Ctrl+Shift adds to the favourites instead, Ctrl+Alt picks an
// element for replace mode. It closes itself after a pick.
#include <vector>

#include "core/String.h"
#include "ui/WindowActivity.h"

class GameController;
class Tool;
class ToolButton;
namespace ui
{
class Textbox;
}

class ElementSearchActivity : public WindowActivity
{
public:
    static constexpr int Columns = 7;
    static constexpr int Rows = 12;

    // Shown and made current at once, listing every tool as far as the grid holds them.
    ElementSearchActivity(GameController *controller, std::vector<Tool *> tools);
    // Opens the search over every tool of every menu, menu by menu, then the tools no menu lists.
    static ElementSearchActivity *Open(GameController *controller);

    // The tools matching the query in the order they are shown (all of them, not only the first 84).
    static std::vector<Tool *> Rank(const std::vector<Tool *> &tools, const String &query);

    void SearchTools(const String &query);
    // A pick: the favourites rule, the replace-mode rule, or the slot; the window then closes.
    void SetActiveTool(int selection, Tool *tool);
    void OkAction();
    void CloseAction() { exit = true; }

    ui::Textbox *SearchField() const { return searchField; }
    const std::vector<ToolButton *> &ResultButtons() const { return toolButtons; }
    Tool *FirstResult() const { return firstResult; }
    bool IsExiting() const { return exit; }

    void ShowHint(ui::Point position, String text) override;

protected:
    void OnTick(float dt) override;
    void OnDraw() override;
    void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
    void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
    void OnCancelRequest(int source) override;

private:
    Tool *firstResult = nullptr;
    GameController *controller;
    std::vector<Tool *> tools;
    ui::Textbox *searchField = nullptr;
    std::vector<ToolButton *> toolButtons;
    String toolTip;
    int toolTipPresence = 0;
    bool shiftPressed = false;
    bool ctrlPressed = false;
    bool altPressed = false;
    bool isToolTipFadingIn = false;
    bool exit = false;
};

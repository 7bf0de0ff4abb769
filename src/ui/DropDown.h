#pragma once
// The choice box: shows the selected option of a list of (text, value) pairs and, when pressed, opens a
// DropDownWindow over itself listing every option as a button. Choosing one closes the list, selects
// the option by its text and tells the drop-down's action.
#include "ui/Button.h"
#include "ui/ComponentStyle.h"
#include "ui/Window.h"

#include <memory>
#include <utility>
#include <vector>

namespace ui
{
class DropDown;
class DropDownWindow;

using DropDownOption = std::pair<String, int>;

class DropDownAction
{
public:
    // Does nothing unless overridden.
    virtual void OnOptionChanged(DropDown *sender, DropDownOption option);
    virtual ~DropDownAction();
};

class DropDown : public Component
{
public:
    DropDown(Point position, Point size);
    ~DropDown() override;

    void Draw(Point screenPosition) override;
    void OnMouseEnter(int x, int y) override;
    void OnMouseLeave(int x, int y) override;
    // Any button opens the list.
    void OnMousePressInside(int x, int y, int button) override;

    // Unless the same text with the same value is already there.
    void AddOption(DropDownOption option);
    // Every option with the text; the selection follows its option or becomes none.
    void RemoveOption(const String &text);
    // A selection that no longer lies inside the list becomes none.
    void SetOptions(std::vector<DropDownOption> newOptions);
    const std::vector<DropDownOption> &Options() const { return options; }
    // ("", -1) when none is selected.
    DropDownOption SelectedOption() const;
    int SelectedIndex() const { return selected; }
    // The first option with the text (or value); nothing changes when there is none.
    void SelectByText(const String &text);
    void SelectByValue(int value);

    // Takes ownership; the previous action is deleted. Null allowed.
    void SetAction(DropDownAction *newAction) { action.reset(newAction); }

private:
    friend class DropDownWindow;
    void Select(int index);

    bool mouseInside = false;
    int selected = -1;
    std::unique_ptr<DropDownAction> action;
    std::vector<DropDownOption> options;
    // The list while it is open; each side forgets the other when it goes first.
    DropDownWindow *openList = nullptr;
};

// Deletes itself after a choice, a click outside it or Escape.
class DropDownWindow : public Window
{
public:
    bool IsModal() const override { return true; }
    DropDownWindow(DropDown *dropDown);
    ~DropDownWindow() override;

protected:
    void OnDraw() override;
    void OnCancelRequest(int source) override;

private:
    friend class DropDown;
    class ItemSelectedAction;

    DropDown *dropDown;
    ComponentStyle listStyle;
};
}

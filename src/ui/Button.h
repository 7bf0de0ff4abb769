#pragma once
#include <functional>
// The push button: a framed rectangle with a text shortened with "..." to fit, an optional icon and tool
// tip, an optional on/off state, and an action object that runs on a left click (the action) and on a
// right click (the alternate action). A click runs only when the press and the release both land on the
// button without the pointer leaving it in between (the alternate click survives leaving).
#include "ui/Component.h"

#include <memory>

namespace ui
{
class Button;

// Every operation does nothing unless overridden.
class ButtonAction
{
public:
    virtual void OnAction(Button *sender);
    virtual void OnAltAction(Button *sender);
    virtual void OnMouseEnter(Button *sender);
    virtual ~ButtonAction();
};

// An action that runs one function on a press: what most dialogs' buttons need.
class CallAction : public ButtonAction
{
public:
    explicit CallAction(std::function<void()> call_) : call(std::move(call_)) {}
    void OnAction(Button *) override { call(); }

private:
    std::function<void()> call;
};

class Button : public Component
{
public:
    Button(Point position, Point size, String text = String(), String toolTip = String());
    ~Button() override;

    // Shortens the text to the room (the width, less 22 with an icon) before the usual layout.
    void LayoutText(const String &text) override;
    void Draw(Point screenPosition) override;
    void OnMouseHover(int x, int y) override;
    void OnMouseEnter(int x, int y) override;
    void OnMouseLeave(int x, int y) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnMousePressInside(int x, int y, int button) override;
    void OnMouseReleaseInside(int x, int y, int button) override;

    // The action's OnAction (OnAltAction) when the button is enabled and has one.
    virtual void DoAction();
    virtual void DoAltAction();

    void SetText(String newText);
    void SetToolTip(String newToolTip) { toolTip = std::move(newToolTip); }
    const String &GetToolTip() const { return toolTip; }
    const String &GetText() const { return text; }
    // The text as laid out and drawn.
    const String &GetDisplayText() const { return displayText; }
    void SetIcon(Icon icon);

    // Clears the on/off state.
    void SetToggleMode(bool on);
    bool IsTogglable() const { return toggleMode; }
    bool IsToggled() const { return toggled; }
    void SetToggled(bool on) { toggled = on; }

    // Takes ownership; the previous action is deleted. Null allowed.
    void SetAction(ButtonAction *newAction);

protected:
    String text;
    String toolTip;
    String displayText;
    bool armed = false;
    bool altArmed = false;
    bool mouseInside = false;
    bool toggleMode = false;
    bool toggled = false;
    std::unique_ptr<ButtonAction> action;
};
}

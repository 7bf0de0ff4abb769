#pragma once
// The push button's callback interface and the part of the button that windows rely on: the action an
// okay or cancel button runs for Enter and Escape.
#include "ui/Component.h"

#include <memory>

namespace ui
{
class Button;

class ButtonAction
{
public:
    virtual void OnAction(Button *sender);
    virtual void OnAltAction(Button *sender);
    virtual void OnMouseEnter(Button *sender);
    virtual ~ButtonAction();
};

class Button : public Component
{
public:
    Button(Point position, Point size, String text = String(), String toolTip = String());

    // Takes ownership; the previous action is deleted. Null allowed.
    void SetAction(ButtonAction *newAction);
    // The action's OnAction when the button is enabled and has one.
    virtual void DoAction();
    virtual void DoAltAction();

    const String &GetText() const { return text; }

private:
    String text;
    String toolTip;
    std::unique_ptr<ButtonAction> action;
};
}

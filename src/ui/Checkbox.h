#pragma once
// The check box: a 12 x 12 frame with a text (or an icon) beside it. Any mouse button flips it and tells
// its action. It draws the same whatever its style or enabled flag.
#include "ui/Component.h"

#include <memory>

namespace ui
{
class Checkbox;

class CheckboxAction
{
public:
    // Does nothing unless overridden.
    virtual void OnToggled(Checkbox *sender);
    virtual ~CheckboxAction();
};

class Checkbox : public Component
{
public:
    Checkbox(Point position, Point size, String text = String(), String toolTip = String());
    ~Checkbox() override;

    void Draw(Point screenPosition) override;
    void OnMouseHover(int x, int y) override;
    void OnMouseEnter(int x, int y) override;
    void OnMouseLeave(int x, int y) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnMousePressInside(int x, int y, int button) override;

    void SetText(String newText) { text = std::move(newText); }
    String GetText() const { return text; }
    // With an icon the text is not drawn.
    void SetIcon(Icon icon);
    // Takes ownership; the previous action is deleted. Null allowed.
    void SetAction(CheckboxAction *newAction);

    // The owner reads and sets it directly; the action is told only of clicks.
    bool checked = false;

private:
    String text;
    String toolTip;
    bool mouseInside = false;
    std::unique_ptr<CheckboxAction> action;
};
}

#pragma once
// A button that puts its own text on the clipboard when pressed with any mouse button and reports it
// on a label beside it ("Copied!"), which it also lightens while the pointer is over the button.
#include "ui/Button.h"

namespace ui
{
class Label;

class CopyTextButton : public Button
{
public:
    // The label is not owned; it must outlive the button.
    CopyTextButton(Point position, Point size, String text, Label *target);

    void OnMouseEnter(int x, int y) override;
    void OnMouseLeave(int x, int y) override;
    void OnMousePressInside(int x, int y, int button) override;

private:
    Label *target;
};
}

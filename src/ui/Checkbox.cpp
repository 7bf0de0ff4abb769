/*
 * Draws a check box and flips it on a mouse press. Draw reads the checked flag afresh, so a value
 * set directly by the owner shows at the next draw. The enter and leave events only change the
 * brightness of the frame and label.
 */
#include "ui/Checkbox.h"

#include "graphics/Graphics.h"
#include "ui/Window.h"

namespace ui
{
void CheckboxAction::OnToggled(Checkbox *) {}
CheckboxAction::~CheckboxAction() = default;

Checkbox::Checkbox(Point position_, Point size_, String text_, String toolTip_)
    : Component(position_, size_), text(std::move(text_)), toolTip(std::move(toolTip_))
{
}

Checkbox::~Checkbox() = default;

void Checkbox::SetIcon(Icon icon)
{
    style.icon = icon;
    // A fixed place just right of the frame, since Draw uses iconPosition without this class
    // running the text layout.
    iconPosition = { 16, 3 };
}

void Checkbox::SetAction(CheckboxAction *newAction)
{
    action.reset(newAction);
}

void Checkbox::Draw(Point screenPosition)
{
    Graphics &g = *Surface();
    const int x = screenPosition.x, y = screenPosition.y;
    if (checked)
        g.FillRect(x + 5, y + 5, 6, 6, 255, 255, 255, 255);
    int alpha;
    if (mouseInside)
    {
        g.DrawRect(x + 2, y + 2, 12, 12, 255, 255, 255, 255);
        // Previews the mark in an unchecked box; over a checked one it adds white to white.
        g.FillRect(x + 5, y + 5, 6, 6, 255, 255, 255, 170);
        alpha = 255;
    }
    else
    {
        g.DrawRect(x + 2, y + 2, 12, 12, 255, 255, 255, 200);
        alpha = 200;
    }
    if (style.icon)
        g.DrawIcon(x + iconPosition.x, y + iconPosition.y, style.icon, alpha, false);
    else
        g.DrawText(x + 18, y + 4, text, 255, 255, 255, alpha);
}

void Checkbox::OnMousePressInside(int, int, int)
{
    // The flip comes first, so the action reads the new value from checked.
    checked = !checked;
    if (action)
        action->OnToggled(this);
}

void Checkbox::OnMouseUp(int, int, int) {}

void Checkbox::OnMouseEnter(int, int)
{
    mouseInside = true;
}

void Checkbox::OnMouseLeave(int, int)
{
    mouseInside = false;
}

void Checkbox::OnMouseHover(int, int)
{
    if (!toolTip.empty() && GetParentWindow())
        GetParentWindow()->ShowHint(position, toolTip);
}
}

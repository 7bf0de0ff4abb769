/*
 * Remembers which zone a press landed in and runs that zone's action on release. The zone is fixed
 * at the press, so sliding across the split before letting go does not change the action. Tool
 * tips instead follow the pointer's present x.
 */
#include "game/view/SplitButton.h"

#include "graphics/Graphics.h"
#include "ui/Window.h"

SplitButton::SplitButton(ui::Point position_, ui::Point size_, String text_, String toolTip_, String toolTip2_,
    int split)
    : ui::Button(position_, size_, std::move(text_), std::move(toolTip_)), splitPosition(split),
      toolTip2(std::move(toolTip2_))
{
}

void SplitButton::OnMousePressInside(int x, int y, int button)
{
    ui::Button::OnMousePressInside(x, y, button);
    leftDown = x < splitPosition;
    rightDown = !leftDown;
}

void SplitButton::OnMouseReleaseInside(int x, int y, int button)
{
    // Runs before the base class handles the release, so armed is still as the press left it.
    if (button == 1 && armed && enabled && splitActionCallback)
    {
        if (leftDown)
            splitActionCallback->OnLeftAction(this);
        else if (rightDown)
            splitActionCallback->OnRightAction(this);
    }
    ui::Button::OnMouseReleaseInside(x, y, button);
}

void SplitButton::OnMouseEnter(int x, int)
{
    mouseInside = true;
    if (enabled)
        ShowZoneToolTip(x);
}

void SplitButton::OnMouseHover(int x, int)
{
    ShowZoneToolTip(x);
}

void SplitButton::ShowZoneToolTip(int x)
{
    // With the split hidden, the second tip covers the whole button.
    const String &tip = x < splitPosition && showSplit ? toolTip : toolTip2;
    if (tip.empty() || !GetParentWindow())
        return;
    GetParentWindow()->ShowHint(position, tip);
}

void SplitButton::Draw(ui::Point screenPosition)
{
    ui::Button::Draw(screenPosition);
    if (showSplit)
        Surface()->DrawLine(screenPosition.x + splitPosition, screenPosition.y + 1, screenPosition.x + splitPosition,
            screenPosition.y + size.y - 2, 180, 180, 180, 255);
}

void SplitButton::LayoutText(const String &newText)
{
    ui::Button::LayoutText(newText);
    // Added after the base layout, which sets the position being shifted.
    textPosition.x += 3;
}

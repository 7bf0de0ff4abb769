/*
 * Lays out, draws and runs a push button. The full text is kept apart from the shortened one, so a
 * change of text or icon can lay it out afresh. Mouse events set the armed and hover flags, which
 * Draw turns into colours and the release handler into actions. The release handler has to run
 * before OnMouseUp, which disarms both buttons.
 */
#include "ui/Button.h"

#include "graphics/Graphics.h"
#include "ui/Window.h"

#include <algorithm>

namespace ui
{
void ButtonAction::OnAction(Button *) {}
void ButtonAction::OnAltAction(Button *) {}
void ButtonAction::OnMouseEnter(Button *) {}
ButtonAction::~ButtonAction() = default;

Button::Button(Point position_, Point size_, String text_, String toolTip_)
    : Component(position_, size_), text(std::move(text_)), toolTip(std::move(toolTip_))
{
    Button::LayoutText(text);
}

Button::~Button() = default;

void Button::LayoutText(const String &newText)
{
    displayText = newText;
    if (!displayText.empty())
    {
        // At width 100 without an icon, a text over 100 is cut at 78, leaving 22 for the dots;
        // with an icon the limits are 78 and 62.
        const int room = style.icon ? size.x - 22 : size.x;
        if (Graphics::TextWidth(displayText) > room)
        {
            const int kept = Graphics::CharIndexAtPosition(displayText, style.icon ? size.x - 38 : size.x - 22);
            // A narrow button can give a negative index, which as a size_t would become huge and
            // keep the whole text.
            displayText = displayText.substr(0, size_t(std::max(kept, 0))) + String("...");
        }
    }
    Component::LayoutText(displayText);
}

void Button::SetText(String newText)
{
    text = std::move(newText);
    LayoutText(text);
}

void Button::SetIcon(Icon icon)
{
    style.icon = icon;
    // The icon changes both the room for the text and its offset, so the layout is redone from the
    // full text.
    LayoutText(text);
}

void Button::SetToggleMode(bool on)
{
    toggleMode = on;
    toggled = false;
}

void Button::SetAction(ButtonAction *newAction)
{
    action.reset(newAction);
}

void Button::DoAction()
{
    if (enabled && action)
        action->OnAction(this);
}

void Button::DoAltAction()
{
    if (enabled && action)
        action->OnAltAction(this);
}

void Button::Draw(Point screenPosition)
{
    // The constructor laid the text out with the style of that moment; this picks up style changes
    // made before the first draw.
    if (!drawn)
    {
        LayoutText(text);
        drawn = true;
    }
    // The first match wins: disabled, then pressed or toggled on, then hovered, then normal.
    Colour background, textColour, border;
    if (!enabled)
        background = style.backgroundDisabled, textColour = style.textDisabled, border = style.borderDisabled;
    else if (armed || (toggleMode && toggled))
        background = style.backgroundActive, textColour = style.textActive, border = style.borderActive;
    else if (mouseInside)
        background = style.backgroundHover, textColour = style.textHover, border = style.borderHover;
    else
        background = style.backgroundNormal, textColour = style.textNormal, border = style.borderNormal;

    Graphics &g = *Surface();
    const int x = screenPosition.x, y = screenPosition.y, w = size.x, h = size.y;
    g.FillRect(x + 1, y + 1, w - 2, h - 2, background.red, background.green, background.blue, background.alpha);
    const int br = border.red, bg = border.green, bb = border.blue, ba = border.alpha;
    // Other widths only switch a side on or off: any nonzero width draws a single line.
    if (style.borderTop == 1 && style.borderRight == 1 && style.borderBottom == 1 && style.borderLeft == 1)
        g.DrawRect(x, y, w, h, br, bg, bb, ba);
    else
    {
        if (style.borderTop)
            g.DrawLine(x, y, x + w - 1, y, br, bg, bb, ba);
        if (style.borderBottom)
            g.DrawLine(x, y + h - 1, x + w - 1, y + h - 1, br, bg, bb, ba);
        if (style.borderLeft)
            g.DrawLine(x, y, x, y + h - 1, br, bg, bb, ba);
        if (style.borderRight)
            g.DrawLine(x + w - 1, y, x + w - 1, y + h - 1, br, bg, bb, ba);
    }
    g.DrawText(x + textPosition.x, y + textPosition.y, displayText, textColour.red, textColour.green,
        textColour.blue, textColour.alpha);
    if (style.icon)
    {
        // Weighted brightness of the background, from 0 to 1530: a grey of 90 gives 540 and counts
        // as dark, 91 gives 546 and counts as light.
        const bool light = 2 * background.red + 3 * background.green + background.blue > 544;
        g.DrawIcon(x + iconPosition.x, y + iconPosition.y, style.icon, enabled ? 255 : 180, light);
    }
}

void Button::OnMousePressInside(int, int, int button)
{
    if (!enabled)
        return;
    if (button == 1)
        armed = true;
    else if (button == 3)
        altArmed = true;
}

void Button::OnMouseReleaseInside(int, int, int button)
{
    if (button == 1 && armed)
    {
        // Flipped before the action runs, so the action reads the new state from IsToggled.
        if (toggleMode)
            toggled = !toggled;
        armed = false;
        DoAction();
    }
    else if (button == 3 && altArmed)
    {
        altArmed = false;
        DoAltAction();
    }
}

void Button::OnMouseUp(int, int, int)
{
    armed = false;
    altArmed = false;
}

void Button::OnMouseLeave(int, int)
{
    mouseInside = false;
    armed = false;
}

void Button::OnMouseEnter(int, int)
{
    mouseInside = true;
    if (enabled && action)
        action->OnMouseEnter(this);
}

void Button::OnMouseHover(int, int)
{
    // The hint gets the button's position relative to its parent, not a screen position.
    if (enabled && !toolTip.empty() && GetParentWindow())
        GetParentWindow()->ShowHint(position, toolTip);
}
}

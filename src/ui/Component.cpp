/*
 * Supplies what the widgets share: text layout, empty event handlers, attachment to a window or
 * panel, and screen coordinates. LayoutText turns the style and size into stored text and icon
 * positions, which a widget's Draw can add to its screen position. These are not refreshed by
 * themselves, so a change of size, style or text needs another layout.
 */
#include "ui/Component.h"

#include "graphics/Graphics.h"
#include "ui/Engine.h"
#include "ui/Panel.h"
#include "ui/Window.h"

namespace ui
{
Component::Component(Window *parentWindow_) : parentWindow(parentWindow_) {}

Component::Component(Point position_, Point size_) : position(position_), size(size_) {}

Component::Component() = default;

Component::~Component() = default;

void Component::LayoutText(const String &text)
{
    textPosition = { 0, 0 };
    int w = 0, h = 0;
    Graphics::TextSize(text, w, h);
    textSize = { w, h };

    const int effectiveHeight = h - 3;
    // With an icon the block grows by 12, so alignment places icon and text together rather than
    // the text alone.
    const int effectiveWidth = style.icon ? w + 12 : w - 1;
    switch (style.verticalAlign)
    {
    case 0: textPosition.y = style.paddingTop + 2; break;
    case 1: textPosition.y = (size.y - style.paddingBottom - style.paddingTop - effectiveHeight) / 2 + style.paddingTop; break;
    case 2: textPosition.y = size.y - effectiveHeight - style.paddingBottom; break;
    default: break;
    }
    switch (style.horizontalAlign)
    {
    case 0: textPosition.x = style.paddingLeft; break;
    // With no padding, a width of 100 and a text 41 wide, the text starts at (100 - 40) / 2 = 30.
    // With an icon the block is 53 wide and starts at 23, with the text 15 further on at 38.
    case 1: textPosition.x = (size.x - style.paddingLeft - style.paddingRight - effectiveWidth) / 2 + style.paddingLeft; break;
    case 2: textPosition.x = size.x - effectiveWidth - style.paddingRight; break;
    default: break;
    }
    if (style.icon)
    {
        iconPosition = { textPosition.x, textPosition.y - 1 };
        textPosition.x += 15;
    }
}

void Component::OnMenuItemChosen(int) {}
void Component::Tick(float) {}
// An override that doesn't call this must set drawn itself if it relies on the flag.
void Component::Draw(Point) { drawn = true; }
void Component::OnMouseHover(int, int) {}
void Component::OnMouseMoved(int, int, int, int) {}
void Component::OnMouseMovedInside(int, int, int, int) {}
void Component::OnMouseEnter(int, int) {}
void Component::OnMouseLeave(int, int) {}
void Component::OnMouseDown(int, int, int) {}
void Component::OnMouseUp(int, int, int) {}
void Component::OnMousePressInside(int, int, int) {}
void Component::OnMouseReleaseInside(int, int, int) {}
void Component::OnMouseWheel(int, int, int) {}
void Component::OnMouseWheelInside(int, int, int) {}
void Component::OnKeyPress(int, int, bool, bool, bool, bool) {}
void Component::OnKeyRelease(int, int, bool, bool, bool, bool) {}
void Component::OnTextInput(String) {}

void Component::AttachToWindow(Window *window)
{
    parentWindow = window;
}

void Component::AttachToPanel(Panel *panel)
{
    // Leaves its window's list before joining the panel's, so it is not held by both.
    if (parentWindow)
        parentWindow->RemoveComponent(this);
    panel->children.emplace_back(this);
    parentPanel = panel;
}

bool Component::IsFocused() const
{
    return parentWindow && parentWindow->IsFocused(this);
}

Point Component::ScreenPosition() const
{
    Point p;
    if (parentWindow)
        p = p + parentWindow->position;
    if (parentPanel)
        p = p + parentPanel->position + parentPanel->ViewOffset();
    return p + position;
}

Graphics *Component::Surface()
{
    // Asked of the engine at each call, so no widget keeps a surface pointer here.
    return Engine::Instance().Surface();
}
}

/*
 * Owns a list of child components and draws, ticks and routes input to them, with a hook for the
 * panel's own part of each event. A child sits at its position plus viewOffset, and most mouse
 * events are shifted by that sum on the way down. Broadcasts go through ForEachChild, which
 * tolerates removals, while events for one child use ChildUnder. Each way of removing a child
 * calls ForgetFocus before the child is deleted or handed back.
 */
#include "ui/Panel.h"

#include "graphics/Graphics.h"
#include "ui/Engine.h"
#include "ui/Window.h"

#include <algorithm>
#include <cstring>

namespace ui
{
namespace
{
bool Contains(const Component &c, Point at, int x, int y)
{
    return x >= at.x && y >= at.y && x < at.x + c.size.x && y < at.y + c.size.y;
}
}

Panel::Panel(Point position_, Point size_)
    : Component(position_, size_), innerSize(size_), backBuffer(std::make_unique<Graphics>())
{
}

Panel::~Panel()
{
    // A child that holds the window's focus must not leave it dangling.
    for (auto &child : children)
    {
        ForgetFocus(child.get());
        // Reset one by one because the vector itself promises no order of destruction. The emptied
        // slots stay in the list as null while later children are deleted.
        child.reset();
    }
}

void Panel::ForgetFocus(const Component *child)
{
    if (Window *window = GetParentWindow(); window && window->IsFocused(child))
        window->SetFocus(nullptr);
}

template<class F>
void Panel::ForEachChild(bool enabledOnly, F f)
{
    for (size_t i = 0; i < children.size();)
    {
        Component *child = children[i].get();
        if (child->enabled || !enabledOnly)
            f(*child);
        // The old pointer is only compared, since f may have deleted the child. With A, B, C and B
        // removing itself, slot 1 now holds C, so i stays 1 and C comes next; if the slot still
        // holds B, i moves on.
        if (i < children.size() && children[i].get() == child)
            ++i;
    }
}

Component *Panel::ChildUnder(int x, int y) const
{
    // Backwards, because later children are drawn over earlier ones, so the topmost answers. Only
    // enabled is asked, not visible.
    for (size_t i = children.size(); i-- > 0;)
    {
        Component &c = *children[i];
        if (c.enabled && Contains(c, c.position + viewOffset, x, y))
            return &c;
    }
    return nullptr;
}

void Panel::AddChild(Component *child)
{
    child->AttachToPanel(this);
    child->AttachToWindow(GetParentWindow());
}

void Panel::RemoveChild(Component *child)
{
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == child)
        {
            ForgetFocus(child);
            // Released before the erase, or erasing the slot would delete a child that now belongs
            // to the caller.
            children[i].release();
            children.erase(children.begin() + i);
            return;
        }
}

void Panel::RemoveChild(int index, bool deleteIt)
{
    // The index must be from 0 to ChildCount() - 1. With deleteIt the child is deleted on return;
    // without it the caller must already hold the pointer, as none is returned.
    std::unique_ptr<Component> child = std::move(children[index]);
    children.erase(children.begin() + index);
    ForgetFocus(child.get());
    if (!deleteIt)
        child.release();
}

void Panel::Tick(float dt)
{
    PanelTick(dt);
    ForEachChild(false, [&](Component &c) { c.Tick(dt); });
}

void Panel::Draw(Point screenPosition)
{
    PanelDraw(screenPosition);
    Engine &engine = Engine::Instance();
    // Remembered rather than assumed to be the screen: for a panel inside a panel this is the
    // outer panel's back buffer, which must be current again for the outer panel's next child.
    Graphics *screen = engine.Surface();
    engine.SetSurface(backBuffer.get());
    backBuffer->Clear();
    for (auto &child : children)
    {
        if (!child->visible)
            continue;
        const Point at = child->position + viewOffset;
        if (at.x + child->size.x < 0 || at.y + child->size.y < 0 || at.x >= Graphics::Width || at.y >= Graphics::Height)
            continue;
        child->Draw(at);
    }
    engine.SetSurface(screen);
    if (!screen)
        return;

    // The panel's rectangle of the buffer, clipped to the buffer as well as to the screen: a panel
    // larger than the surface, or drawn at a negative place inside a scrolled panel, must not read past
    // its buffer.
    const int x0 = std::max(0, -screenPosition.x);
    // On a wider surface, a 100-pixel-wide panel at screen x -30 gives x0 = 30 and x1 = 100, so 70
    // pixels land from column 0.
    const int x1 = std::min({ size.x, Graphics::Width, Graphics::Width - screenPosition.x });
    const int y0 = std::max(0, -screenPosition.y);
    const int y1 = std::min({ size.y, Graphics::Height, Graphics::Height - screenPosition.y });
    // An empty width must stop here, as a negative x1 - x0 turned into size_t would be huge. An
    // empty height needs no test: the loop below does not run.
    if (x1 <= x0)
        return;
    const uint32_t *from = backBuffer->Data();
    uint32_t *to = screen->Data();
    for (int r = y0; r < y1; ++r)
        std::memcpy(to + size_t(screenPosition.y + r) * Graphics::Width + screenPosition.x + x0,
                    from + size_t(r) * Graphics::Width + x0, size_t(x1 - x0) * 4);
}

void Panel::OnMouseHover(int x, int y)
{
    if (Component *child = ChildUnder(x, y))
    {
        const Point at = child->position + viewOffset;
        child->OnMouseHover(x - at.x, y - at.y);
    }
    PanelMouseHover(x, y);
}

void Panel::OnMouseMoved(int x, int y, int dx, int dy)
{
    PanelMouseMoved(x, y, dx, dy);
    ForEachChild(true, [&](Component &c) {
        const Point at = c.position + viewOffset;
        c.OnMouseMoved(x - at.x, y - at.y, dx, dy);
    });
}

void Panel::OnMouseMovedInside(int x, int y, int dx, int dy)
{
    mouseInside = true;
    ForEachChild(true, [&](Component &c) {
        const Point at = c.position + viewOffset;
        const int cx = x - at.x, cy = y - at.y;
        // The earlier position, x - dx and y - dy, stands in for a stored flag. For a child at x
        // 10, 20 wide, a move from 5 to 15 is an enter and one from 15 to 40 a leave.
        const bool inside = Contains(c, at, x, y), wasInside = Contains(c, at, x - dx, y - dy);
        if (inside)
        {
            c.OnMouseMovedInside(cx, cy, dx, dy);
            if (!wasInside)
                c.OnMouseEnter(cx, cy);
        }
        else if (wasInside)
            c.OnMouseLeave(cx, cy);
    });
    PanelMouseMovedInside(x, y, dx, dy);
}

void Panel::OnMouseEnter(int x, int y)
{
    mouseInside = true;
    PanelMouseEnter(x, y);
}

void Panel::OnMouseLeave(int x, int y)
{
    mouseInside = false;
    PanelMouseLeave(x, y);
}

void Panel::OnMouseDown(int x, int y, int button)
{
    PanelMouseDown(x, y, button);
    // x and y go on unshifted here and in OnMouseUp, unlike in the other forwarded events, so a
    // child receives them relative to this panel.
    ForEachChild(true, [&](Component &c) { c.OnMouseDown(x, y, button); });
}

void Panel::OnMouseUp(int x, int y, int button)
{
    PanelMouseUp(x, y, button);
    ForEachChild(true, [&](Component &c) { c.OnMouseUp(x, y, button); });
}

void Panel::OnMousePressInside(int x, int y, int button)
{
    Window *window = GetParentWindow();
    if (Component *child = ChildUnder(x, y))
    {
        // Focus is set before the press goes down: a child that is itself a panel can then move it
        // to its own child, so the innermost component ends up focused.
        if (window)
            window->SetFocus(child);
        const Point at = child->position + viewOffset;
        child->OnMousePressInside(x - at.x, y - at.y, button);
        return;
    }
    PanelMousePressInside(x, y, button);
    if (window)
        window->SetFocus(this);
}

void Panel::OnMouseReleaseInside(int x, int y, int button)
{
    if (Component *child = ChildUnder(x, y))
    {
        const Point at = child->position + viewOffset;
        child->OnMouseReleaseInside(x - at.x, y - at.y, button);
        return;
    }
    PanelMouseReleaseInside(x, y, button);
}

void Panel::OnMouseWheel(int x, int y, int delta)
{
    PanelMouseWheel(x, y, delta);
    ForEachChild(true, [&](Component &c) {
        const Point at = c.position + viewOffset;
        c.OnMouseWheel(x - at.x, y - at.y, delta);
    });
}

void Panel::OnMouseWheelInside(int x, int y, int delta)
{
    PanelMouseWheelInside(x, y, delta);
    // Looked up after the hook, so a hook that moves viewOffset changes which child gets the
    // wheel.
    if (Component *child = ChildUnder(x, y))
    {
        const Point at = child->position + viewOffset;
        child->OnMouseWheelInside(x - at.x, y - at.y, delta);
    }
}

void Panel::OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
    PanelKeyPress(key, scan, repeat, shift, ctrl, alt);
}

void Panel::OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
    PanelKeyRelease(key, scan, repeat, shift, ctrl, alt);
}

void Panel::PanelTick(float) {}
void Panel::PanelDraw(Point) {}
void Panel::PanelMouseHover(int, int) {}
void Panel::PanelMouseMoved(int, int, int, int) {}
void Panel::PanelMouseMovedInside(int, int, int, int) {}
void Panel::PanelMouseEnter(int, int) {}
void Panel::PanelMouseLeave(int, int) {}
void Panel::PanelMouseDown(int, int, int) {}
void Panel::PanelMouseUp(int, int, int) {}
void Panel::PanelMousePressInside(int, int, int) {}
void Panel::PanelMouseReleaseInside(int, int, int) {}
void Panel::PanelMouseWheel(int, int, int) {}
void Panel::PanelMouseWheelInside(int, int, int) {}
void Panel::PanelKeyPress(int, int, bool, bool, bool, bool) {}
void Panel::PanelKeyRelease(int, int, bool, bool, bool, bool) {}
}

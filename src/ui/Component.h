#pragma once
// The base of every widget: a rectangle inside a window or a panel that receives input through the
// virtual operations its window (or panel) calls and draws itself into the engine's surface.
//
// Coordinates: Draw gets the surface position; OnMouseDown and OnMouseUp window-local coordinates; every
// other mouse operation coordinates relative to the component's own top-left.
#include "core/String.h"
#include "ui/ComponentStyle.h"
#include "ui/Point.h"

class Graphics;

namespace ui
{
class Window;
class Panel;

class Component
{
public:
    explicit Component(Window *parentWindow);
    Component(Point position, Point size);
    Component();
    Component(const Component &) = delete;
    Component &operator=(const Component &) = delete;
    virtual ~Component();

    // Places the text and the icon by the style's alignment and padding.
    virtual void LayoutText(const String &text);
    virtual void OnMenuItemChosen(int id);
    virtual void Tick(float dt);
    // The base only marks the component drawn.
    virtual void Draw(Point screenPosition);
    virtual void OnMouseHover(int x, int y);
    virtual void OnMouseMoved(int x, int y, int dx, int dy);
    virtual void OnMouseMovedInside(int x, int y, int dx, int dy);
    virtual void OnMouseEnter(int x, int y);
    virtual void OnMouseLeave(int x, int y);
    virtual void OnMouseDown(int x, int y, int button);
    virtual void OnMouseUp(int x, int y, int button);
    virtual void OnMousePressInside(int x, int y, int button);
    virtual void OnMouseReleaseInside(int x, int y, int button);
    virtual void OnMouseWheel(int x, int y, int delta);
    virtual void OnMouseWheelInside(int x, int y, int delta);
    virtual void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
    virtual void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
    virtual void OnTextInput(String text);

    // Sets the window link only; the window's and the panel's add operations call it.
    void AttachToWindow(Window *window);
    // Leaves the window's list (without being deleted) and becomes the panel's last child.
    void AttachToPanel(Panel *panel);
    Window *GetParentWindow() const { return parentWindow; }
    Panel *GetParentPanel() const { return parentPanel; }

    bool IsFocused() const;
    // The window's position, plus the immediate panel's position and view offset, plus the own position.
    Point ScreenPosition() const;
    // The engine's surface, which every component draws into.
    static Graphics *Surface();
    // The next Draw of a widget that lays out lazily lays its text out again.
    void RequestRelayout() { drawn = false; }

    Point textPosition;
    Point textSize;
    Point iconPosition;
    Point position;
    Point size;
    bool enabled = true;
    bool visible = true;
    ComponentStyle style;

protected:
    // False until the first Draw, and again after RequestRelayout.
    bool drawn = false;

private:
    Window *parentWindow = nullptr;
    Panel *parentPanel = nullptr;
};
}

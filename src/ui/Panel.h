#pragma once
// A component holding components of its own. The children draw into the panel's back buffer (a
// surface-sized picture, swapped in as the engine's surface while they draw), offset by the view offset,
// and only the panel's own rectangle of it is copied to the screen, so the children are clipped to the
// panel. Mouse events from the window are forwarded to the children; keys reach a focused child straight
// from the window.
#include "ui/Component.h"

#include <memory>
#include <vector>

class Graphics;

namespace ui
{
class Panel : public Component
{
public:
    Panel(Point position, Point size);
    // Deletes the children, first to last.
    ~Panel() override;

    void Tick(float dt) override;
    void Draw(Point screenPosition) override;
    void OnMouseHover(int x, int y) override;
    void OnMouseMoved(int x, int y, int dx, int dy) override;
    void OnMouseMovedInside(int x, int y, int dx, int dy) override;
    void OnMouseEnter(int x, int y) override;
    void OnMouseLeave(int x, int y) override;
    void OnMouseDown(int x, int y, int button) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnMousePressInside(int x, int y, int button) override;
    void OnMouseReleaseInside(int x, int y, int button) override;
    void OnMouseWheel(int x, int y, int delta) override;
    void OnMouseWheelInside(int x, int y, int delta) override;
    void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
    void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

    // The panel owns the child from now on; its window link is the panel's window at this moment, so a
    // panel is added to its window before it gets children.
    void AddChild(Component *child);
    // Hands the child back without deleting it; nothing happens for a stranger.
    void RemoveChild(Component *child);
    void RemoveChild(int index, bool deleteIt);
    int ChildCount() const { return int(children.size()); }
    Component *ChildAt(int index) const { return children[index].get(); }

    Point ViewOffset() const { return viewOffset; }

    // The size of the content; owners enlarge it.
    Point innerSize;

protected:
    virtual void PanelTick(float dt);
    virtual void PanelDraw(Point screenPosition);
    virtual void PanelMouseHover(int x, int y);
    virtual void PanelMouseMoved(int x, int y, int dx, int dy);
    virtual void PanelMouseMovedInside(int x, int y, int dx, int dy);
    virtual void PanelMouseEnter(int x, int y);
    virtual void PanelMouseLeave(int x, int y);
    virtual void PanelMouseDown(int x, int y, int button);
    virtual void PanelMouseUp(int x, int y, int button);
    virtual void PanelMousePressInside(int x, int y, int button);
    virtual void PanelMouseReleaseInside(int x, int y, int button);
    virtual void PanelMouseWheel(int x, int y, int delta);
    virtual void PanelMouseWheelInside(int x, int y, int delta);
    virtual void PanelKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
    virtual void PanelKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);

    Point viewOffset;
    bool mouseInside = false;

private:
    friend class Component;

    // The last-added enabled child whose rectangle at its drawn place contains the point, or null.
    Component *ChildUnder(int x, int y) const;
    // Calls f on every child (every enabled one, when asked), first to last, re-reading the list after
    // each call so that a child that removes itself (or others) is never touched again.
    template<class F>
    void ForEachChild(bool enabledOnly, F f);
    void ForgetFocus(const Component *child);

    std::unique_ptr<Graphics> backBuffer;
    std::vector<std::unique_ptr<Component>> children;
};
}

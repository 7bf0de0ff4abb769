/*
 * Passes the engine's events to a window's components and to the window's own hooks, and lets
 * handlers remove components or close the window midway. Components later in the list lie on top,
 * so hit searches run from the end. Walks go over a copy of the list that Drop blanks, components
 * to be deleted during a dispatch wait in doomed, and a window marked for deletion goes once its
 * nesting count is back to zero. The halted flag stops event walks and hooksStopped the hooks,
 * until a tick clears both.
 */
#include "ui/Window.h"

#include "ui/Button.h"
#include "ui/Component.h"
#include "ui/Engine.h"
#include "ui/Keys.h"

#include <algorithm>

namespace ui
{
namespace
{
// Takes coordinates relative to the component. The far edges are outside: a width of 10 covers 0
// to 9.
bool Inside(const Component &c, int x, int y)
{
    return x >= 0 && y >= 0 && x < c.size.x && y < c.size.y;
}

bool Live(const Component &c)
{
    return c.enabled && c.visible;
}
}

// One running dispatch of the window.
class Window::Nest
{
public:
    // The count rises and falls with the scope, early exits included. DeleteIfPending and the
    // freeing of doomed components both rely on it.
    explicit Nest(Window &window_) : window(window_) { ++window.nesting; }
    ~Nest() { --window.nesting; }
    Nest(const Nest &) = delete;
    Nest &operator=(const Nest &) = delete;

private:
    Window &window;
};

// The list as it stood when a walk began, registered with the window while the walk runs: a component
// that leaves the list is blanked here (Drop), so the walk neither reaches it nor loses its place.
class Window::Walk
{
public:
    explicit Walk(Window &window_) : window(window_)
    {
        order.reserve(window.components.size());
        for (const auto &component : window.components)
            order.push_back(component.get());
        // Registered by address so that Drop can reach the copy. Components added during the walk
        // are not in it and wait for the next one.
        window.walks.push_back(&order);
    }
    // Walks live on the stack and end in reverse order, so the last entry is this walk's own.
    ~Walk() { window.walks.pop_back(); }
    Walk(const Walk &) = delete;
    Walk &operator=(const Walk &) = delete;

    // Null where a component has left the list.
    std::vector<Component *> order;

private:
    Window &window;
};

Window::Window(Point position_, Point size_) : position(position_), size(size_) {}

Window::~Window()
{
    // The engine lets go of the window before its parts are torn down, and focus and hover are
    // cleared before the components they may point to are destroyed.
    Engine &engine = Engine::Instance();
    engine.Forget(this);
    if (engine.GetWindow() == this)
        CloseIfCurrent();
    focused = nullptr;
    hovered = nullptr;
    // Lent components belong to someone else: they are released and detached, while the others are
    // deleted with the window.
    for (auto &component : components)
        if (IsLent(component.get()))
            component.release()->AttachToWindow(nullptr);
        else
            component.reset();
    doomed.clear();
}

void Window::ShowHint(Point, String) {}

// Like the exit, focus, blur and draw dispatches, this one does not delete a marked window at its
// end; that is left to a later dispatch end or to the engine.
void Window::DispatchInitialized()
{
    Nest nest(*this);
    OnInitialized();
}

void Window::DispatchExit()
{
    Nest nest(*this);
    OnExit();
}

void Window::DispatchFocus()
{
    Nest nest(*this);
    OnFocus();
}

void Window::DispatchBlur()
{
    Nest nest(*this);
    OnBlur();
}

void Window::DispatchTick(float dt)
{
    {
        Nest nest(*this);
        // A tick nested in another dispatch of this window (a blocking dialog's loop) may be running
        // inside a handler of a doomed component.
        if (nesting == 1)
        {
            // Swapped into a local first: a destructor that dooms another component then appends
            // to the emptied member, not to the vector being destroyed.
            std::vector<std::unique_ptr<Component>> ended;
            ended.swap(doomed);
        }
        const Engine &engine = Engine::Instance();
        if (!halted)
        {
            for (int i = ComponentCount() - 1; i >= 0; --i)
            {
                Component &c = *components[i];
                const int cx = engine.GetMouseX() - (position.x + c.position.x);
                const int cy = engine.GetMouseY() - (position.y + c.position.y);
                // Only the topmost enabled component under the mouse hears of the hover. The loop
                // ends right after the call, so the handler may change the list.
                if (c.enabled && Inside(c, cx, cy))
                {
                    c.OnMouseHover(cx, cy);
                    break;
                }
            }
        }
        if (!halted)
        {
            Walk walk(*this);
            for (Component *c : walk.order)
            {
                if (halted)
                    break;
                if (c)
                    c->Tick(dt);
            }
        }
        // A stop requested by a handler lasts until this point: mouse events arriving earlier skip
        // both components and hooks. Clearing comes before OnTick, which therefore runs in any
        // case.
        halted = false;
        hooksStopped = false;
        OnTick(dt);
    }
    // Outside the inner block because the Nest must have ended first; otherwise the count would
    // still hold the window back. The window may be gone afterwards, so no member may be touched
    // after this call. The other dispatches that end this way follow the same rule.
    DeleteIfPending();
}

void Window::DispatchDraw()
{
    Nest nest(*this);
    OnDraw();
    {
        Walk walk(*this);
        for (Component *c : walk.order)
            if (c && c->visible && c != focused && c != hovered)
                c->Draw(position + c->position);
    }
    // Hover and focus are always members of this list (panels draw their own children), so they are
    // drawn last: the focused component on top, the hovered one just under it.
    if (hovered && hovered->visible)
        hovered->Draw(position + hovered->position);
    // A component that is both hovered and focused was already drawn by the hover branch and is
    // not drawn twice.
    if (focused && focused != hovered && focused->visible && !focused->GetParentPanel())
        focused->Draw(position + focused->position);
}

void Window::DispatchMouseMove(int x, int y, int dx, int dy)
{
    {
        Nest nest(*this);
        const int lx = x - position.x, ly = y - position.y;
        if (!components.empty() && !halted)
        {
            Walk walk(*this);
            for (size_t i = walk.order.size(); i-- > 0 && !halted;)
            {
                Component *c = walk.order[i];
                if (!c || !Live(*c))
                    continue;
                // After each call: the walk may have been halted, or this component may have left.
                const auto gone = [&] { return halted || !walk.order[i]; };
                const int cx = lx - c->position.x, cy = ly - c->position.y;
                // The previous pointer position is the present one minus the movement. With cx = 3
                // and dx = 5 the pointer was at -2, outside, so the component gets an enter call.
                const bool wasInside = Inside(*c, cx - dx, cy - dy);
                c->OnMouseMoved(cx, cy, dx, dy);
                if (gone())
                    continue;
                if (Inside(*c, cx, cy))
                {
                    c->OnMouseMovedInside(cx, cy, dx, dy);
                    if (!wasInside && !gone())
                        c->OnMouseEnter(cx, cy);
                    if (!gone() && c->enabled)
                        hovered = c;
                }
                else if (wasInside)
                    c->OnMouseLeave(cx, cy);
            }
        }
        if (!hooksStopped)
            OnMouseMove(x, y, dx, dy);
    }
    DeleteIfPending();
}

// Takes window-relative coordinates and returns null when nothing is hit. Hidden and disabled
// components are passed over, so one beneath them can be hit.
Component *Window::TopLiveAt(int x, int y) const
{
    for (int i = ComponentCount() - 1; i >= 0; --i)
    {
        Component &c = *components[i];
        if (Live(c) && Inside(c, x - c.position.x, y - c.position.y))
            return &c;
    }
    return nullptr;
}

void Window::DispatchMouseDown(int x, int y, int button)
{
    {
        Nest nest(*this);
        const int lx = x - position.x, ly = y - position.y;
        Component *hit = nullptr;
        if (components.empty() || halted)
            focused = nullptr;
        else
        {
            hit = TopLiveAt(lx, ly);
            // Focus is set before the press handler runs, so a handler that moves the focus
            // elsewhere has the last word. A press on empty space clears it.
            focused = hit;
            if (hit)
                hit->OnMousePressInside(lx - hit->position.x, ly - hit->position.y, button);
        }
        // Both conditions are tested again because the press handler may have emptied the list or
        // stopped the dispatch. The walk then tells every live component, hit or not, in
        // window-relative coordinates.
        if (!components.empty() && !halted)
        {
            Walk walk(*this);
            for (size_t i = walk.order.size(); i-- > 0 && !halted;)
                if (Component *c = walk.order[i]; c && Live(*c))
                    c->OnMouseDown(lx, ly, button);
        }
        if (!hooksStopped)
            OnMouseDown(x, y, button);
        // The right and bottom edge lines count as inside.
        if (!hit && (x < position.x || y < position.y || x > position.x + size.x || y > position.y + size.y))
            OnCancelRequest(0);
    }
    DeleteIfPending();
}

void Window::DispatchMouseUp(int x, int y, int button)
{
    {
        Nest nest(*this);
        const int lx = x - position.x, ly = y - position.y;
        // The release goes to whatever lies under the pointer now, which need not be the component
        // that was pressed. The walk below reaches the others, so that a textbox can end its drag
        // when the button is released elsewhere.
        if (!components.empty() && !halted)
            if (Component *hit = TopLiveAt(lx, ly))
                hit->OnMouseReleaseInside(lx - hit->position.x, ly - hit->position.y, button);
        if (!components.empty() && !halted)
        {
            Walk walk(*this);
            for (size_t i = walk.order.size(); i-- > 0 && !halted;)
                if (Component *c = walk.order[i]; c && Live(*c))
                    c->OnMouseUp(lx, ly, button);
        }
        if (!hooksStopped)
            OnMouseUp(x, y, button);
    }
    DeleteIfPending();
}

void Window::DispatchMouseWheel(int x, int y, int delta)
{
    {
        Nest nest(*this);
        const int lx = x - position.x, ly = y - position.y;
        if (!components.empty() && !halted)
        {
            // The topmost component under the point takes the wheel whatever its flags, so a hidden or
            // disabled one shields those beneath it.
            for (int i = ComponentCount() - 1; i >= 0; --i)
            {
                Component &c = *components[i];
                const int cx = lx - c.position.x, cy = ly - c.position.y;
                if (Inside(c, cx, cy))
                {
                    if (Live(c))
                        c.OnMouseWheelInside(cx, cy, delta);
                    break;
                }
            }
        }
        if (!components.empty() && !halted)
        {
            // Unlike the press and release walks, this one passes coordinates relative to each
            // component.
            Walk walk(*this);
            for (size_t i = walk.order.size(); i-- > 0 && !halted;)
                if (Component *c = walk.order[i]; c && Live(*c))
                    c->OnMouseWheel(lx - c->position.x, ly - c->position.y, delta);
        }
        if (!hooksStopped)
            OnMouseWheel(x, y, delta);
    }
    DeleteIfPending();
}

void Window::DispatchKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
    {
        Nest nest(*this);
        // Keys go to the focused component alone, and the halted flag is not consulted. The hook
        // follows even when the component used the key.
        if (focused && Live(*focused))
            focused->OnKeyPress(key, scan, repeat, shift, ctrl, alt);
        if (!hooksStopped)
            OnKeyPress(key, scan, repeat, shift, ctrl, alt);
        // Enter and Escape reach the okay and cancel buttons even when the focused component used the
        // key and even when the hooks are stopped.
        if (IsEnterKey(key))
            OnConfirmRequest(0);
        else if (key == KeyEscape)
            OnCancelRequest(1);
    }
    DeleteIfPending();
}

void Window::DispatchKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
    {
        Nest nest(*this);
        if (focused && Live(*focused))
            focused->OnKeyRelease(key, scan, repeat, shift, ctrl, alt);
        if (!hooksStopped)
            OnKeyRelease(key, scan, repeat, shift, ctrl, alt);
    }
    DeleteIfPending();
}

void Window::DispatchTextInput(String text)
{
    {
        Nest nest(*this);
        if (focused && Live(*focused))
            focused->OnTextInput(text);
        if (!hooksStopped)
            OnTextInput(text);
    }
    DeleteIfPending();
}

void Window::AddComponent(Component *component)
{
    // A component that already has a window is ignored. Otherwise the window takes ownership.
    if (component->GetParentWindow())
        return;
    component->AttachToWindow(this);
    components.emplace_back(component);
    const Engine &engine = Engine::Instance();
    const int left = position.x + component->position.x, top = position.y + component->position.y;
    const int mx = engine.GetMouseX(), my = engine.GetMouseY();
    // Mouse moves report an entry only when the pointer crosses the edge, so a component that
    // appears under a resting pointer is told here.
    if (mx > left && mx < left + component->size.x && my > top && my < top + component->size.y)
        component->OnMouseEnter(mx - left, my - top);
}

// Only takes the component out of the list: the caller must keep or delete it. An unknown
// component is ignored.
void Window::RemoveComponent(Component *component)
{
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i].get() == component)
        {
            Unlist(i);
            return;
        }
}

// Unlike the overload taking a pointer, this one deletes the component unless it is lent. The
// index is not checked and must be valid.
void Window::RemoveComponent(int index)
{
    Component *component = components[index].get();
    if (IsLent(component))
    {
        Unlist(size_t(index));
        return;
    }
    Drop(component);
    // Out of the list before it is deleted, so that its destructor sees a consistent window.
    std::unique_ptr<Component> owned = std::move(components[index]);
    components.erase(components.begin() + index);
    // During a dispatch the component may be the one whose handler is running, so deletion waits
    // in doomed. With no dispatch running, the local deletes it on return.
    if (nesting)
        doomed.push_back(std::move(owned));
}

// Clears the window's raw pointers to a component: focus, hover and its place in each running
// walk. It has to run before the component leaves, or these would dangle.
void Window::Drop(Component *component)
{
    if (focused == component)
        focused = nullptr;
    if (hovered == component)
        hovered = nullptr;
    for (std::vector<Component *> *walk : walks)
        std::replace(walk->begin(), walk->end(), component, static_cast<Component *>(nullptr));
}

// Takes the component out of the list without deleting it; a lent one also loses its window link.
void Window::Unlist(size_t index)
{
    Component *component = components[index].get();
    Drop(component);
    // Released before the erase, since erasing a filled unique_ptr would delete the component.
    components[index].release();
    components.erase(components.begin() + std::ptrdiff_t(index));
    for (size_t i = 0; i < lent.size(); ++i)
        if (lent[i] == component)
        {
            lent.erase(lent.begin() + std::ptrdiff_t(i));
            component->AttachToWindow(nullptr);
            break;
        }
}

void Window::AddLentComponent(Component *component)
{
    Window *previous = component->GetParentWindow();
    if (previous == this)
        return;
    if (previous)
        previous->RemoveComponent(component);
    // AddComponent refuses a component that still has a window, and removal from the previous
    // window cuts that link only for lent ones, so it is cut here. The lent entry is made first,
    // so that a handler called while adding already finds it marked as lent.
    component->AttachToWindow(nullptr);
    lent.push_back(component);
    AddComponent(component);
}

bool Window::IsLent(const Component *component) const
{
    for (const Component *entry : lent)
        if (entry == component)
            return true;
    return false;
}

// The window owns the component from here on, a formerly lent one too, and frees it in a tick that
// is not nested or in its own destructor. Call this once per component: a second call would give
// it two owners.
void Window::DeleteAfterEvent(Component *component)
{
    RemoveComponent(component);
    doomed.emplace_back(component);
}

bool Window::MakeCurrent()
{
    return Engine::Instance().BringToFront(this);
}

// Pops the window only when it is on top and does not delete it; false means nothing was changed.
bool Window::CloseIfCurrent()
{
    if (Engine::Instance().GetWindow() != this)
        return false;
    Engine::Instance().PopWindow();
    return true;
}

Graphics *Window::Surface()
{
    return Engine::Instance().Surface();
}

void Window::MarkForDeletion()
{
    // The two stop flags keep the running dispatch from calling further components and hooks of a
    // window that is about to go.
    deletePending = true;
    halted = true;
    hooksStopped = true;
    // No dispatch end of its own may come (a window closed from another window's event gets none):
    // the engine's next step deletes it, unless a dispatch end or its owner does first.
    Engine::Instance().DeleteWhenIdle(this);
}

void Window::StopDispatch()
{
    halted = true;
    hooksStopped = true;
}

// In a nested dispatch this returns false and leaves the work to the end of the outermost one.
// After true the window must be treated as gone.
bool Window::DeleteIfPending()
{
    if (!deletePending || nesting)
        return false;
    Engine::Instance().DeleteFlagged(this);
    return true;
}

void Window::OnInitialized() {}
void Window::OnExit() {}
void Window::OnTick(float) {}
void Window::OnDraw() {}
void Window::OnFocus() {}
void Window::OnBlur() {}

// Source 0 is a press outside the window and 1 is Escape. By default the outside press does
// nothing; a window that should react to it overrides this.
void Window::OnCancelRequest(int source)
{
    if (source != 0 && cancelButton)
        cancelButton->DoAction();
}

void Window::OnConfirmRequest(int)
{
    if (okayButton)
        okayButton->DoAction();
}

void Window::OnMouseMove(int, int, int, int) {}
void Window::OnMouseDown(int, int, int) {}
void Window::OnMouseUp(int, int, int) {}
void Window::OnMouseWheel(int, int, int) {}
void Window::OnKeyPress(int, int, bool, bool, bool, bool) {}
void Window::OnKeyRelease(int, int, bool, bool, bool, bool) {}
void Window::OnTextInput(String) {}
}

#pragma once
// The base of every screen and dialog: a rectangle of the surface owning an ordered list of components.
// The engine feeds it ticks, drawing and input through the Dispatch operations, which relay each event
// to the components by hit-testing, focus and hover and then call the window's own hook.
//
// Dispatches may nest (a handler runs a blocking dialog's loop, or uncovers this window). A walk over
// the components visits the list as it stood when the walk began: a component that leaves the list
// meanwhile is not reached, one added meanwhile waits for the next event, none is visited twice. A
// component deleted by the window while a dispatch runs lives until the window's next tick.
// A window flagged with MarkForDeletion deletes itself when its outermost dispatch ends (the walk and
// its hooks stop at once); flagged outside its own dispatches, it is deleted by the engine's next
// step. Nothing touches a component or the window after either.
#include "core/String.h"
#include "ui/Point.h"

#include <memory>
#include <utility>
#include <vector>

class Graphics;

namespace ui
{
class Button;
class Component;

class Window
{
public:
    Window(Point position, Point size);
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;
    // Deletes the components, first to last. A window still current is closed first, so that the engine
    // never holds a deleted window.
    virtual ~Window();

    virtual void ShowHint(Point position, String text);
    virtual void DispatchInitialized();
    virtual void DispatchExit();
    virtual void DispatchTick(float dt);
    virtual void DispatchDraw();
    virtual void DispatchFocus();
    virtual void DispatchBlur();
    // Surface coordinates.
    virtual void DispatchMouseMove(int x, int y, int dx, int dy);
    virtual void DispatchMouseDown(int x, int y, int button);
    virtual void DispatchMouseUp(int x, int y, int button);
    virtual void DispatchMouseWheel(int x, int y, int delta);
    virtual void DispatchKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
    virtual void DispatchKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
    virtual void DispatchTextInput(String text);

    // Ignored when the component already has a window; otherwise the window owns it from now on.
    void AddComponent(Component *component);
    // Makes a component and adopts it; the reference lives as long as the window keeps the component.
    template<class T, class... Args>
    T &Add(Args &&...args)
    {
        return Add(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // The same for the usual constructors, which begin with the position and the size: these may then be
    // written as braced pairs.
    template<class T, class... Args>
    T &Add(Point at, Point extent, Args &&...args)
    {
        return Add(std::make_unique<T>(at, extent, std::forward<Args>(args)...));
    }
    // Adopts a component the caller has set up. Adoption may tell it at once that the mouse is inside
    // (OnMouseEnter), so what that depends on (size, position, enabled, action) is set before.
    template<class T>
    T &Add(std::unique_ptr<T> component)
    {
        T &added = *component;
        AddComponent(component.release());
        return added;
    }
    // Hands the component back to the caller without deleting it; nothing happens for a stranger.
    void RemoveComponent(Component *component);
    // Deletes the component at the index, which must be in range: at once, or at the window's next
    // tick when a dispatch of the window is running (one of the component's own handlers may be).
    void RemoveComponent(int index);
    int ComponentCount() const { return int(components.size()); }
    Component *ComponentAt(int index) const { return components[index].get(); }

    // Components lent by an owner outside the toolkit (the script bindings own their widgets): listed
    // and dispatched like the others, but never deleted by the window. Lending a component that sits
    // in another window moves it here; lending it again to this window does nothing. The destructor
    // and RemoveComponent (either form) hand a lent component back detached.
    void AddLentComponent(Component *component);
    // A lent component whose owner lets it go during an event of this window: out of the list now (no
    // walk reaches it), deleted at the window's next tick that is not nested in another of its
    // dispatches (or with the window).
    void DeleteAfterEvent(Component *component);

    void SetFocus(Component *component) { focused = component; }
    bool IsFocused(const Component *component) const { return component && component == focused; }
    Component *GetFocused() const { return focused; }
    Component *GetHovered() const { return hovered; }

    // The caller also adds the button as a component, which is how it is owned.
    void SetOkayButton(Button *button) { okayButton = button; }
    void SetCancelButton(Button *button) { cancelButton = button; }

    // Brings the window to the top of the engine's stack (ui::Engine::BringToFront): pushed, or moved up
    // when covered, never listed twice. False when a modal window above it keeps it where it is.
    bool MakeCurrent();
    // Modal windows (dialogs, task windows, activities) wait for an answer of their own: no window they
    // cover is brought above them.
    virtual bool IsModal() const { return false; }
    // Pops the window when it is current; never deletes it.
    bool CloseIfCurrent();
    static Graphics *Surface();

    // The window deletes itself at the end of the event being handled (its outermost dispatch), after
    // leaving the engine's stack if it is still on it (told of its exit); its own hooks and further
    // component calls of that event are skipped. Flagged outside its own dispatches (in another
    // window's event, say), it goes the same way at the engine's next step. Its owner may still delete
    // it before then.
    void MarkForDeletion();
    // Stops the component walk and the hooks until the next tick, without deleting.
    void StopDispatch();
    // Never from inside one of the window's own dispatches.
    void DeleteNow() { delete this; }
    // True while one of the window's dispatches runs.
    bool IsDispatching() const { return nesting > 0; }

    Point position;
    Point size;

protected:
    virtual void OnInitialized();
    virtual void OnExit();
    virtual void OnTick(float dt);
    // Drawn before the components.
    virtual void OnDraw();
    virtual void OnFocus();
    virtual void OnBlur();
    // 0 a click outside the window, 1 Escape; by default Escape runs the cancel button.
    virtual void OnCancelRequest(int source);
    // 0 Enter; by default runs the okay button.
    virtual void OnConfirmRequest(int source);
    virtual void OnMouseMove(int x, int y, int dx, int dy);
    virtual void OnMouseDown(int x, int y, int button);
    virtual void OnMouseUp(int x, int y, int button);
    virtual void OnMouseWheel(int x, int y, int delta);
    virtual void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
    virtual void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
    virtual void OnTextInput(String text);

private:
    // The topmost live component containing the window-local point, or null.
    Component *TopLiveAt(int x, int y) const;
    // Deletes the window when it was flagged and no dispatch of it runs any more; true when it did
    // (the caller must return at once).
    bool DeleteIfPending();

    class Nest;
    class Walk;
    // Takes a component leaving the list out of the focus, the hover and every running walk.
    void Drop(Component *component);

    Button *okayButton = nullptr;
    Button *cancelButton = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    Component *focused = nullptr;
    Component *hovered = nullptr;
    bool halted = false;
    bool deletePending = false;
    bool hooksStopped = false;

    bool IsLent(const Component *component) const;
    void Unlist(size_t index);
    std::vector<Component *> lent;
    std::vector<std::unique_ptr<Component>> doomed;
    // Dispatches of this window running, and the component walks among them, innermost last.
    int nesting = 0;
    std::vector<std::vector<Component *> *> walks;
};
}

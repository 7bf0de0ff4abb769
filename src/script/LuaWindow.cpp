/*
 * Lets a script own a toolkit window and hear its events. An event enters DrawnWindow through a
 * Dispatch override, reaches an On handler and goes through Hook to LuaWindow::Run or RunTick,
 * which fetch the script's function from the Lua registry and call it. Finalise cuts the links
 * between the two objects; the window then waits for its running dispatches and the script object
 * for its running hooks before each deletes itself. That timing rests on the dispatching stack on
 * one side and on callDepth with finalised on the other, so entries and exits must stay paired.
 */
#include "script/LuaWindow.h"

#include <algorithm>
#include <vector>

#include "graphics/Graphics.h"
#include "script/LuaScriptHelpers.h"
#include "script/LuaScriptInterface.h"
#include "ui/Engine.h"
#include "ui/Window.h"

namespace
{
// The script windows whose dispatches are running, innermost last (main thread only). Only addresses
// are kept: an entry is never dereferenced.
std::vector<const ui::Window *> dispatching;

// Searches the whole stack, not just the top, so a window counts as busy even when other windows'
// dispatches are nested inside its own.
bool Dispatching(const ui::Window *window)
{
    return std::find(dispatching.begin(), dispatching.end(), window) != dispatching.end();
}
}

// Every dispatch is bracketed, so that a window whose script object is finalised inside one of its
// own events stays alive, silent, until the outermost of them ends.
class DrawnWindow : public ui::Window
{
public:
    DrawnWindow(ui::Point position_, ui::Point size_, LuaWindow *owner_) : ui::Window(position_, size_), owner(owner_) {}

    // Null once the script object has let go; handlers then still run but reach no hook.
    LuaWindow *owner;
    // Set when Dispose came during a dispatch; tells Leave to do the deletion.
    bool orphaned = false;

    // In each override the comma operator fixes the order: Enter, the base dispatch, then Leave.
    // Nothing may follow Leave, because the window may no longer exist.
    void DispatchInitialized() override { Enter(), ui::Window::DispatchInitialized(), Leave(); }
    void DispatchExit() override { Enter(), ui::Window::DispatchExit(), Leave(); }
    void DispatchTick(float dt) override { Enter(), ui::Window::DispatchTick(dt), Leave(); }
    void DispatchDraw() override { Enter(), ui::Window::DispatchDraw(), Leave(); }
    void DispatchFocus() override { Enter(), ui::Window::DispatchFocus(), Leave(); }
    void DispatchBlur() override { Enter(), ui::Window::DispatchBlur(), Leave(); }
    void DispatchMouseMove(int x, int y, int dx, int dy) override { Enter(), ui::Window::DispatchMouseMove(x, y, dx, dy), Leave(); }
    void DispatchMouseDown(int x, int y, int button) override { Enter(), ui::Window::DispatchMouseDown(x, y, button), Leave(); }
    void DispatchMouseUp(int x, int y, int button) override { Enter(), ui::Window::DispatchMouseUp(x, y, button), Leave(); }
    void DispatchMouseWheel(int x, int y, int delta) override { Enter(), ui::Window::DispatchMouseWheel(x, y, delta), Leave(); }
    void DispatchKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override
    {
        Enter(), ui::Window::DispatchKeyPress(key, scan, repeat, shift, ctrl, alt), Leave();
    }
    void DispatchKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override
    {
        Enter(), ui::Window::DispatchKeyRelease(key, scan, repeat, shift, ctrl, alt), Leave();
    }
    void DispatchTextInput(String text) override { Enter(), ui::Window::DispatchTextInput(std::move(text)), Leave(); }

    // Deleted now, or at the end of its outermost running dispatch.
    void Dispose()
    {
        // Cleared before closing, so that an event raised by the close cannot call back into a
        // script object that is going away.
        owner = nullptr;
        CloseIfCurrent();
        // With no dispatch of this window on the call stack, nothing will touch it after the
        // delete.
        if (!Dispatching(this))
        {
            delete this;
            return;
        }
        // Frames of this window are still running, so the deletion is left to the Leave of the
        // outermost one.
        orphaned = true;
        StopDispatch();
    }

protected:
    void OnInitialized() override { Hook(LuaWindow::Initialized); }
    void OnExit() override { Hook(LuaWindow::Exit); }
    void OnTick(float dt) override
    {
        if (owner)
            owner->RunTick(dt);
    }
    void OnDraw() override
    {
        // The cleared area reaches 2 pixels past the frame on each side: a 100 by 40 window at
        // 50,50 clears 104 by 44 from 48,48. The hook runs last, so the script draws on top, and
        // it runs even without a surface.
        Graphics *g = Surface();
        if (g)
        {
            g->ClearRect(position.x - 2, position.y - 2, size.x + 4, size.y + 4);
            g->DrawRect(position.x, position.y, size.x, size.y, 255, 255, 255, 255);
        }
        Hook(LuaWindow::Draw);
    }
    void OnFocus() override { Hook(LuaWindow::Focus); }
    void OnBlur() override { Hook(LuaWindow::Blur); }
    void OnCancelRequest(int) override { Hook(LuaWindow::TryExit); }
    void OnConfirmRequest(int) override { Hook(LuaWindow::TryOkay); }
    void OnMouseMove(int x, int y, int dx, int dy) override { Hook(LuaWindow::MouseMove, { x, y, dx, dy }); }
    void OnMouseDown(int x, int y, int button) override { Hook(LuaWindow::MouseDown, { x, y, button }); }
    void OnMouseUp(int x, int y, int button) override { Hook(LuaWindow::MouseUp, { x, y, button }); }
    void OnMouseWheel(int x, int y, int delta) override { Hook(LuaWindow::MouseWheel, { x, y, delta }); }
    void OnKeyPress(int key, int scan, bool, bool shift, bool ctrl, bool alt) override
    {
        // The script gets five arguments: key, scan, shift, ctrl, alt. The repeat flag is not
        // passed on.
        Hook(LuaWindow::KeyPress, { key, scan }, { shift, ctrl, alt });
    }
    void OnKeyRelease(int key, int scan, bool, bool shift, bool ctrl, bool alt) override
    {
        Hook(LuaWindow::KeyRelease, { key, scan }, { shift, ctrl, alt });
    }

private:
    void Hook(LuaWindow::Hook hook, std::initializer_list<int> integers = {}, std::initializer_list<bool> flags = {})
    {
        // The call may end with the owner deleted, so the owner must not be used after it.
        if (owner)
            owner->Run(hook, integers, flags);
    }
    void Enter() { dispatching.push_back(this); }
    // The last statement of every dispatch: may delete the window.
    void Leave()
    {
        // Popped before the search, so that only outer dispatches of the same window are found.
        // With the stack holding this window twice, the inner Leave still finds one entry and
        // keeps the window; the outer one finds none and deletes it.
        dispatching.pop_back();
        if (orphaned && !Dispatching(this))
            delete this;
    }
};

LuaWindow::LuaWindow(lua_State *L) : window(nullptr), l(L), ci(LuaScriptInterface::FromState(L))
{
    // Position defaults to 1,1 and size to 10,10. Bad values are corrected here, not refused: x =
    // -5 becomes 1, -1 stays, and a width of 3 is raised to 10.
    int x = LuaScript::OptInt(L, 1, 1), y = LuaScript::OptInt(L, 2, 1);
    const int w = LuaScript::OptInt(L, 3, 10), h = LuaScript::OptInt(L, 4, 10);
    // -1 centres the window on that axis when it is shown.
    if (x <= 0 && x != -1)
        x = 1;
    if (y <= 0 && y != -1)
        y = 1;
    window = new DrawnWindow({ x, y }, { std::max(w, 10), std::max(h, 10) }, this);
}

LuaWindow::~LuaWindow()
{
    // Null when Finalise has already disposed of the window, which keeps it from being disposed of
    // twice.
    if (window)
        window->Dispose();
}

ui::Window *LuaWindow::GetWindow() const
{
    // Null once the script object is finalised.
    return window;
}

// Ends the script's ownership. The member is cleared before Dispose because the window may delete
// itself there, and the destructor must not see the old pointer. While a hook is running callDepth
// is above zero, and the last Finish deletes the object instead.
void LuaWindow::Finalise()
{
    finalised = true;
    if (window)
    {
        DrawnWindow *drawn = window;
        window = nullptr;
        drawn->Dispose();
    }
    if (!callDepth)
        delete this;
}

// Any argument makes this a setter that returns nothing; without arguments it returns x and y.
// Unlike the constructor it raises an error for values below 1, so -1 for centring is refused
// here.
int LuaWindow::position(lua_State *L)
{
    if (lua_gettop(L))
    {
        luaL_checktype(L, 1, LUA_TNUMBER);
        luaL_checktype(L, 2, LUA_TNUMBER);
        const int x = LuaScript::ToInt(L, 1), y = LuaScript::ToInt(L, 2);
        if (x <= 0 || y <= 0)
            return luaL_error(L, "Invalid position: '%d,%d'", x, y);
        window->position = { x, y };
        return 0;
    }
    lua_pushinteger(L, window->position.x);
    lua_pushinteger(L, window->position.y);
    return 2;
}

// Works as position does, with a minimum of 10 on each axis that raises an error where the
// constructor would clamp.
int LuaWindow::size(lua_State *L)
{
    if (lua_gettop(L))
    {
        luaL_checktype(L, 1, LUA_TNUMBER);
        luaL_checktype(L, 2, LUA_TNUMBER);
        const int w = LuaScript::ToInt(L, 1), h = LuaScript::ToInt(L, 2);
        if (w < 10 || h < 10)
            return luaL_error(L, "Invalid size: '%d,%d'", w, h);
        window->size = { w, h };
        return 0;
    }
    lua_pushinteger(L, window->size.x);
    lua_pushinteger(L, window->size.y);
    return 2;
}

int LuaWindow::addComponent(lua_State *L)
{
    LuaComponents::AddTo(window, LuaComponents::CheckComponent(L, 1));
    return 0;
}

int LuaWindow::removeComponent(lua_State *L)
{
    LuaComponents::RemoveFrom(window, LuaComponents::CheckComponent(L, 1));
    return 0;
}

// Stores argument 1 as the hook's function, or clears the hook on nil. The type check comes first:
// it does not return on a wrong or absent argument, so the earlier function stays set. hooks holds
// registry references, with 0 for no function.
int LuaWindow::SetHook(lua_State *L, Hook hook)
{
    if (!lua_isnil(L, 1))
        luaL_checktype(L, 1, LUA_TFUNCTION);
    // The function replaced may be running: the stack keeps it alive without the reference.
    // (0 names the registry's free list, never a function.)
    if (hooks[hook] > 0)
        luaL_unref(L, LUA_REGISTRYINDEX, hooks[hook]);
    hooks[hook] = 0;
    if (lua_isnil(L, 1))
        return 0;
    lua_pushvalue(L, 1);
    hooks[hook] = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
}

int LuaWindow::onInitialized(lua_State *L) { return SetHook(L, Initialized); }
int LuaWindow::onExit(lua_State *L) { return SetHook(L, Exit); }
int LuaWindow::onTick(lua_State *L) { return SetHook(L, Tick); }
int LuaWindow::onDraw(lua_State *L) { return SetHook(L, Draw); }
int LuaWindow::onFocus(lua_State *L) { return SetHook(L, Focus); }
int LuaWindow::onBlur(lua_State *L) { return SetHook(L, Blur); }
int LuaWindow::onTryExit(lua_State *L) { return SetHook(L, TryExit); }
int LuaWindow::onTryOkay(lua_State *L) { return SetHook(L, TryOkay); }
int LuaWindow::onMouseMove(lua_State *L) { return SetHook(L, MouseMove); }
int LuaWindow::onMouseDown(lua_State *L) { return SetHook(L, MouseDown); }
int LuaWindow::onMouseUp(lua_State *L) { return SetHook(L, MouseUp); }
int LuaWindow::onMouseWheel(lua_State *L) { return SetHook(L, MouseWheel); }
int LuaWindow::onKeyPress(lua_State *L) { return SetHook(L, KeyPress); }
int LuaWindow::onKeyRelease(lua_State *L) { return SetHook(L, KeyRelease); }

// Puts the hook's function on the stack and counts the call. After true, exactly one Finish must
// follow, or callDepth never falls back to zero. The 8 slots cover the function and the largest
// argument list, the five of a key event.
bool LuaWindow::Push(Hook hook)
{
    if (!hooks[hook] || !lua_checkstack(l, 8))
        return false;
    callDepth++;
    lua_rawgeti(l, LUA_REGISTRYINDEX, hooks[hook]);
    return true;
}

void LuaWindow::Finish(int argumentCount)
{
    // The protected call removes the function and its arguments and leaves only an error message
    // on failure, so popping one value restores the stack. A failing hook is logged and stays set.
    if (lua_pcall(l, argumentCount, 0, 0))
    {
        const String text = LuaErrorText(l);
        lua_pop(l, 1);
        ci->Log(CommandInterface::ScriptLogError, text);
    }
    // Must come last, as the object may be gone afterwards. Nested hooks raise callDepth to 2 or
    // more, and only the outermost return reaches 0.
    if (--callDepth == 0 && finalised)
        delete this;
}

void LuaWindow::Run(Hook hook, std::initializer_list<int> integers, std::initializer_list<bool> flags)
{
    if (!Push(hook))
        return;
    for (int value : integers)
        lua_pushinteger(l, value);
    for (bool value : flags)
        lua_pushboolean(l, value);
    // Must equal the number of values pushed: 2 integers and 3 flags give 5 for a key press.
    Finish(int(integers.size() + flags.size()));
}

void LuaWindow::RunTick(float dt)
{
    if (!Push(Tick))
        return;
    lua_pushnumber(l, dt);
    Finish(1);
}

const char LuaWindow::className[] = "Window";
// The names scripts call, ended by the null pair. A new hook needs an enumerator before HookCount,
// a setter, an entry here and a handler that runs it.
const LuaClassBinding<LuaWindow>::Method LuaWindow::methods[] = {
    { "position", &LuaWindow::position },
    { "size", &LuaWindow::size },
    { "addComponent", &LuaWindow::addComponent },
    { "removeComponent", &LuaWindow::removeComponent },
    { "onInitialized", &LuaWindow::onInitialized },
    { "onExit", &LuaWindow::onExit },
    { "onTick", &LuaWindow::onTick },
    { "onDraw", &LuaWindow::onDraw },
    { "onFocus", &LuaWindow::onFocus },
    { "onBlur", &LuaWindow::onBlur },
    { "onTryExit", &LuaWindow::onTryExit },
    { "onTryOkay", &LuaWindow::onTryOkay },
    { "onMouseMove", &LuaWindow::onMouseMove },
    { "onMouseDown", &LuaWindow::onMouseDown },
    { "onMouseUp", &LuaWindow::onMouseUp },
    { "onMouseWheel", &LuaWindow::onMouseWheel },
    { "onKeyPress", &LuaWindow::onKeyPress },
    { "onKeyRelease", &LuaWindow::onKeyRelease },
    { nullptr, nullptr },
};

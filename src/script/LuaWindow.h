#pragma once
// The script class Window: a toolkit window on the engine's stack whose hooks call the script's
// functions. Escape, Enter and clicks outside only tell the script (onTryExit, onTryOkay); the script
// closes its window itself.
#include <initializer_list>

#include "script/LuaComponents.h"

class DrawnWindow;

class LuaWindow
{
public:
    static const char className[];
    static const LuaClassBinding<LuaWindow>::Method methods[];

    explicit LuaWindow(lua_State *L);
    ~LuaWindow();
    LuaWindow(const LuaWindow &) = delete;
    LuaWindow &operator=(const LuaWindow &) = delete;

    ui::Window *GetWindow() const;
    void Finalise();

    int position(lua_State *L);
    int size(lua_State *L);
    int addComponent(lua_State *L);
    int removeComponent(lua_State *L);
    int onInitialized(lua_State *L);
    int onExit(lua_State *L);
    int onTick(lua_State *L);
    int onDraw(lua_State *L);
    int onFocus(lua_State *L);
    int onBlur(lua_State *L);
    int onTryExit(lua_State *L);
    int onTryOkay(lua_State *L);
    int onMouseMove(lua_State *L);
    int onMouseDown(lua_State *L);
    int onMouseUp(lua_State *L);
    int onMouseWheel(lua_State *L);
    int onKeyPress(lua_State *L);
    int onKeyRelease(lua_State *L);

    enum Hook
    {
        Initialized,
        Exit,
        Tick,
        Draw,
        Focus,
        Blur,
        TryExit,
        TryOkay,
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        KeyPress,
        KeyRelease,
        HookCount
    };
    // Calls the hook's function, if set, with the integers (or, for Tick, the number) and flags.
    void Run(Hook hook, std::initializer_list<int> integers = {}, std::initializer_list<bool> flags = {});
    void RunTick(float dt);

    int ownReference = 0;

private:
    int SetHook(lua_State *L, Hook hook);
    bool Push(Hook hook);
    void Finish(int argumentCount);

    int hooks[HookCount] = {};
    // Owned until finalised; a window finalised inside its own dispatch deletes itself when it ends.
    DrawnWindow *window;
    lua_State *l;
    LuaScriptInterface *ci;
    // A window finalised inside its own hook is deleted when the hook returns.
    int callDepth = 0;
    bool finalised = false;
};

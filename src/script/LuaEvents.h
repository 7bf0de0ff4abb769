#pragma once
// The scripts' event functions: three ordered lists in the registry ("stepfunctions", "keyfunctions",
// "mousefunctions"), the legacy table's functions that register and remove them, and their dispatch.
// A key or mouse function that returns false consumes the event and stops the functions after it; a
// function stopped through the run-time limit's prompt is removed from its list. Main thread only.
#include <functional>
#include <lua.hpp>

namespace LuaEvents
{
enum List
{
    StepFunctions,
    KeyFunctions,
    MouseFunctions,
};

// Appends the value at `index` to the list; removes every entry equal to it, closing the gaps. A value
// that is not a function changes nothing.
void Register(lua_State *L, List list, int index);
void Unregister(lua_State *L, List list, int index);

// register_step, unregister_step, register_keypress/keyevent, unregister_keypress/keyevent,
// register_mouseclick/mouseevent, unregister_mouseclick/mouseevent: for the legacy table. Null-terminated.
extern const luaL_Reg LegacyFunctions[];

// Each returns the continue flag: false when a function consumed the event.
bool MouseDispatch(lua_State *L, int x, int y, int button, int event, int wheel);
bool KeyDispatch(lua_State *L, int key, int character, int modifiers, int event);
// Every step function, once.
void StepDispatch(lua_State *L);

// The window system's modifier state for key presses (shift 0x1/0x2, ctrl 0x40/0x80, alt 0x100/0x200, the
// window system's bits); the front end installs its own. Empty: the presses' own shift, ctrl and alt.
extern std::function<int()> ModifierState;
}

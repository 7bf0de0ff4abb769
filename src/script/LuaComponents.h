#pragma once
// Script classes: LuaClassBinding turns a class with a name, a constructor taking the Lua state and a
// list of named methods into a global Lua class table whose objects are userdata holding one pointer
// to the binding. LuaComponent is the base of the six widget bindings; each owns its toolkit widget,
// which a window only borrows (ui::Window::AddLentComponent).
//
// Every object keeps a registry reference to itself, so it lives until the state closes; its
// finaliser then deletes the binding and the widget. A finaliser run by hand (through the debug
// library) inside the object's own callback leaves the deletion until the callback and the toolkit
// event around it are over.
#include <cstdio>
#include <memory>

#include <lua.hpp>

#include "core/String.h"

class LuaScriptInterface;

namespace ui
{
class Component;
class Window;
class Button;
class Checkbox;
class Label;
class ProgressBar;
class Slider;
class Textbox;
}

template<class T>
class LuaClassBinding
{
public:
    struct Method
    {
        const char *name;
        int (T::*member)(lua_State *L);
    };

    // The global class table T::className with a constructor (calling it, or its `new`) and the
    // methods of T::methods (ended by a null name).
    static void Register(lua_State *L)
    {
        luaL_newmetatable(L, T::className);
        const int meta = lua_gettop(L);
        lua_newtable(L);
        const int table = lua_gettop(L);
        lua_pushvalue(L, table);
        lua_setfield(L, meta, "__metatable");
        lua_pushvalue(L, table);
        lua_setfield(L, meta, "__index");
        lua_pushcfunction(L, ToText);
        lua_setfield(L, meta, "__tostring");
        lua_pushcfunction(L, Finalise);
        lua_setfield(L, meta, "__gc");

        lua_pushcfunction(L, Construct);
        lua_pushvalue(L, -1);
        lua_setfield(L, table, "new");
        lua_newtable(L);
        lua_insert(L, -2);
        lua_setfield(L, -2, "__call");
        lua_setmetatable(L, table);
        for (const Method *method = T::methods; method->name; method++)
        {
            lua_pushlightuserdata(L, const_cast<Method *>(method));
            lua_pushcclosure(L, Thunk, 1);
            lua_setfield(L, table, method->name);
        }
        lua_pushvalue(L, table);
        lua_setglobal(L, T::className);
        lua_settop(L, meta - 1);
    }

    // The binding of a live object of this class at the index, or null (also for a finalised one).
    static T *Test(lua_State *L, int index)
    {
        auto *slot = static_cast<T **>(luaL_testudata(L, index, T::className));
        return slot ? *slot : nullptr;
    }
    // The same, raising the standard argument error naming the class for anything else.
    static T *Check(lua_State *L, int index)
    {
        auto *slot = static_cast<T **>(luaL_checkudata(L, index, T::className));
        if (!*slot)
            luaL_argerror(L, index, "the object was finalised");
        return *slot;
    }

private:
    static int Construct(lua_State *L)
    {
        if (!lua_gettop(L))
            return 0;
        lua_remove(L, 1);
        std::unique_ptr<T> binding(new T(L));
        auto *slot = static_cast<T **>(lua_newuserdata(L, sizeof(T *)));
        *slot = binding.get();
        luaL_getmetatable(L, T::className);
        lua_setmetatable(L, -2);
        lua_pushvalue(L, -1);
        binding->ownReference = luaL_ref(L, LUA_REGISTRYINDEX);
        binding.release();
        return 1;
    }

    static int Thunk(lua_State *L)
    {
        T *binding = Check(L, 1);
        lua_remove(L, 1);
        const auto *method = static_cast<const Method *>(lua_touserdata(L, lua_upvalueindex(1)));
        return (binding->*(method->member))(L);
    }

    static int Finalise(lua_State *L)
    {
        auto *slot = static_cast<T **>(luaL_checkudata(L, 1, T::className));
        if (T *binding = *slot)
        {
            *slot = nullptr;
            binding->Finalise();
        }
        return 0;
    }

    static int ToText(lua_State *L)
    {
        auto *slot = static_cast<T **>(luaL_checkudata(L, 1, T::className));
        char address[32];
        std::snprintf(address, sizeof address, "%p", static_cast<void *>(*slot));
        lua_pushfstring(L, "%s (%s)", T::className, address);
        return 1;
    }
};

class LuaComponent
{
public:
    explicit LuaComponent(lua_State *L);
    virtual ~LuaComponent();
    LuaComponent(const LuaComponent &) = delete;
    LuaComponent &operator=(const LuaComponent &) = delete;

    ui::Component *GetComponent() const { return component.get(); }
    // The finaliser: deletes the binding now, or after its callback when one is running.
    void Finalise();

    int position(lua_State *L);
    int size(lua_State *L);
    int visible(lua_State *L);

    int ownReference = 0;

protected:
    // Stores the new registry reference of argument 1 (a function, or nil for none) into `reference`.
    static int SetCallback(lua_State *L, int &reference);
    // Pushes the callback and the object, then `push` adds the event's arguments; calls it protected
    // and logs an error. The binding may be gone afterwards: this is the caller's last statement.
    template<class Push>
    void Call(int reference, Push push)
    {
        if (!reference || !BeginCall(reference))
            return;
        FinishCall(push(l));
    }

    // Cuts the action object's link to the binding, so that a widget outliving it calls nothing.
    virtual void Detach() = 0;

    std::unique_ptr<ui::Component> component;
    lua_State *l;
    LuaScriptInterface *ci;

private:
    bool BeginCall(int reference);
    void FinishCall(int argumentCount);

    int callDepth = 0;
    bool finalised = false;
    // The window whose event started the outermost running callback.
    ui::Window *eventWindow = nullptr;
};

// The six widget classes; the component check finds the binding of any of them.
namespace LuaComponents
{
void Register(lua_State *L);
// The binding of a widget object at the index; raises an argument error naming "Component" for any
// other value. Null for a finalised widget (which callers ignore).
LuaComponent *CheckComponent(lua_State *L, int index);
// Lends the widget to the window (moving it out of another one); nothing for a repeat.
void AddTo(ui::Window *window, LuaComponent *binding);
void RemoveFrom(ui::Window *window, LuaComponent *binding);
}

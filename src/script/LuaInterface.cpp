// The interface table: script windows shown and closed, script widgets put on the game screen. The
// widget and window classes are globals of their own (LuaComponents, LuaWindow).
#include "script/LuaApis.h"
#include "script/LuaComponents.h"
#include "script/LuaScriptHelpers.h"
#include "script/LuaScriptInterface.h"
#include "script/LuaWindow.h"
#include "ui/Window.h"

namespace
{
int showWindow(lua_State *L)
{
    LuaClassBinding<LuaWindow>::Check(L, 1)->GetWindow()->MakeCurrent();
    return 0;
}

int closeWindow(lua_State *L)
{
    LuaClassBinding<LuaWindow>::Check(L, 1)->GetWindow()->CloseIfCurrent();
    return 0;
}

int addComponent(lua_State *L)
{
    LuaComponents::AddTo(LuaScriptInterface::FromState(L)->Window(), LuaComponents::CheckComponent(L, 1));
    return 0;
}

int removeComponent(lua_State *L)
{
    LuaComponents::RemoveFrom(LuaScriptInterface::FromState(L)->Window(), LuaComponents::CheckComponent(L, 1));
    return 0;
}

const luaL_Reg functions[] = {
    { "showWindow", showWindow },
    { "closeWindow", closeWindow },
    { "addComponent", addComponent },
    { "removeComponent", removeComponent },
    { nullptr, nullptr },
};
}

namespace LuaInterface
{
void Open(lua_State *L)
{
    LuaScript::RegisterTable(L, "interface", "ui", functions);
    lua_pop(L, 1);
    LuaComponents::Register(L);
}
}

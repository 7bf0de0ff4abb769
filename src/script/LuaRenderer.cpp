// The renderer table: the game screen's render, display and colour modes, the decoration layer, the
// grid and the debug HUD, read and written live.
#include <vector>

#include "game/controller/GameController.h"
#include "rendering/Renderer.h"
#include "script/LuaApis.h"
#include "script/LuaScriptHelpers.h"
#include "script/LuaScriptInterface.h"

namespace
{
// Finds the renderer through the registry entry on each call. The entry must already be stored,
// since a missing one would give a null interface that is dereferenced here.
Renderer &Ren(lua_State *L)
{
    return *LuaScriptInterface::FromState(L)->Ren();
}

// One body serves both mode lists: the caller passes the getter and setter as member pointers.
// With no argument it returns the modes as a new table; with one it replaces the whole list, so an
// empty table sets an empty list.
int ModeList(lua_State *L, std::vector<uint32_t> (Renderer::*get)() const,
    void (Renderer::*set)(const std::vector<uint32_t> &))
{
    Renderer &ren = Ren(L);
    if (lua_gettop(L))
    {
        luaL_checktype(L, 1, LUA_TTABLE);
        std::vector<uint32_t> modes;
        const int count = int(lua_objlen(L, 1));
        // Script arrays start at 1. The raw read skips metamethods and ToInt does not raise, so
        // {4, "x"} becomes the modes 4 and 0 instead of an error.
        for (int i = 1; i <= count; i++)
        {
            lua_rawgeti(L, 1, i);
            modes.push_back(uint32_t(LuaScript::ToInt(L, -1)));
            lua_pop(L, 1);
        }
        (ren.*set)(modes);
        return 0;
    }
    const std::vector<uint32_t> modes = (ren.*get)();
    lua_createtable(L, int(modes.size()), 0);
    for (size_t i = 0; i < modes.size(); i++)
    {
        // A mode with its top bit set, such as 0x80000000, reaches the script as -2147483648. The
        // cast to uint32_t in the setting branch turns it back into the same bits.
        LuaScript::PushInt(L, modes[i]);
        lua_rawseti(L, -2, int(i + 1));
    }
    return 1;
}

int renderModes(lua_State *L)
{
    return ModeList(L, &Renderer::GetRenderModes, &Renderer::SetRenderModes);
}

int displayModes(lua_State *L)
{
    return ModeList(L, &Renderer::GetDisplayModes, &Renderer::SetDisplayModes);
}

int colourMode(lua_State *L)
{
    if (lua_gettop(L))
    {
        // Only a real number passes: the text "5" or an explicit nil raises an error, although
        // ToInt alone would turn them into 5 and 0.
        luaL_checktype(L, 1, LUA_TNUMBER);
        Ren(L).SetColourMode(uint32_t(LuaScript::ToInt(L, 1)));
        return 0;
    }
    LuaScript::PushInt(L, Ren(L).GetColourMode());
    return 1;
}

int decorations(lua_State *L)
{
    if (lua_gettop(L))
    {
        // Script truth applies, so the number 0 switches the layer on; only false and nil switch
        // it off.
        Ren(L).Decorations = lua_toboolean(L, 1) ? 1 : 0;
        return 0;
    }
    lua_pushboolean(L, Ren(L).Decorations != 0);
    return 1;
}

// Any size is stored; the renderer draws no grid for a size of 0 or less (nil stores -1).
int grid(lua_State *L)
{
    // The argument count decides, not the value: grid() reads the size, while grid(nil) counts as
    // one argument and writes.
    if (lua_gettop(L))
    {
        Ren(L).GridSize = LuaScript::OptInt(L, 1, -1);
        return 0;
    }
    lua_pushinteger(L, Ren(L).GridSize);
    return 1;
}

int debugHUD(lua_State *L)
{
    GameController *controller = LuaScriptInterface::FromState(L)->Controller();
    if (lua_gettop(L))
    {
        // An explicit nil becomes -1, which is not 0 and so shows the HUD. A boolean is no integer
        // and raises an argument error.
        const int show = LuaScript::OptInt(L, 1, -1);
        // Without a controller the setting is dropped silently, and the reading below gives 0.
        if (controller)
            controller->SetDebugHUD(show != 0);
        return 0;
    }
    lua_pushinteger(L, controller && controller->GetDebugHUD() ? 1 : 0);
    return 1;
}

int depth3d(lua_State *L)
{
    // Being registered, the name gives callers this message instead of a failed call of a nil
    // value.
    return luaL_error(L, "This feature is no longer supported");
}

// The null pair at the end stops luaL_register and must stay last.
const luaL_Reg functions[] = {
    { "renderModes", renderModes },
    { "displayModes", displayModes },
    { "colourMode", colourMode },
    { "decorations", decorations },
    { "grid", grid },
    { "debugHUD", debugHUD },
    { "depth3d", depth3d },
    { nullptr, nullptr },
};

const LuaScript::Constant constants[] = {
    { "PMODE", PMODE },
    { "PMODE_NONE", PMODE_NONE },
    { "PMODE_FLAT", PMODE_FLAT },
    { "PMODE_BLOB", PMODE_BLOB },
    { "PMODE_BLUR", PMODE_BLUR },
    { "PMODE_GLOW", PMODE_GLOW },
    { "PMODE_SPARK", PMODE_SPARK },
    { "PMODE_FLARE", PMODE_FLARE },
    { "PMODE_LFLARE", PMODE_LFLARE },
    { "PMODE_ADD", PMODE_ADD },
    { "PMODE_BLEND", PMODE_BLEND },
    { "PSPEC_STICKMAN", PSPEC_STICKMAN },
    { "OPTIONS", OPTIONS },
    { "NO_DECO", NO_DECO },
    { "DECO_FIRE", DECO_FIRE },
    { "FIREMODE", FIREMODE },
    { "FIRE_ADD", FIRE_ADD },
    { "FIRE_BLEND", FIRE_BLEND },
    { "EFFECT", EFFECT },
    { "EFFECT_GRAVIN", EFFECT_GRAVIN },
    { "EFFECT_GRAVOUT", EFFECT_GRAVOUT },
    { "EFFECT_LINES", EFFECT_LINES },
    { "EFFECT_DBGLINES", EFFECT_DBGLINES },
    { "RENDER_EFFE", RENDER_EFFE },
    { "RENDER_FIRE", RENDER_FIRE },
    { "RENDER_GLOW", RENDER_GLOW },
    { "RENDER_BLUR", RENDER_BLUR },
    { "RENDER_BLOB", RENDER_BLOB },
    { "RENDER_BASC", RENDER_BASC },
    { "RENDER_NONE", RENDER_NONE },
    { "COLOUR_HEAT", COLOUR_HEAT },
    { "COLOUR_LIFE", COLOUR_LIFE },
    { "COLOUR_GRAD", COLOUR_GRAD },
    { "COLOUR_BASC", COLOUR_BASC },
    { "COLOUR_DEFAULT", COLOUR_DEFAULT },
    { "DISPLAY_AIRC", DISPLAY_AIRC },
    { "DISPLAY_AIRP", DISPLAY_AIRP },
    { "DISPLAY_AIRV", DISPLAY_AIRV },
    { "DISPLAY_AIRH", DISPLAY_AIRH },
    { "DISPLAY_AIR", DISPLAY_AIR },
    { "DISPLAY_WARP", DISPLAY_WARP },
    { "DISPLAY_PERS", DISPLAY_PERS },
    { "DISPLAY_EFFE", DISPLAY_EFFE },
};
}

namespace LuaRenderer
{
void Open(lua_State *L)
{
    // Leaves the new table on the stack's top, where the alias and the constants below expect it.
    // After lua_getfield pushes the function, the table is at -2, and lua_setfield pops the
    // function again.
    LuaScript::RegisterTable(L, "renderer", "ren", functions);
    // One function under both spellings.
    lua_getfield(L, -1, "colourMode");
    lua_setfield(L, -2, "colorMode");
    // The count comes from the array's size, so the constant list has no terminating entry, unlike
    // the function list.
    LuaScript::SetConstants(L, constants, sizeof constants / sizeof constants[0]);
}
}

// The graphics table: text and shapes drawn straight onto the window surface, and packed colours.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "graphics/Graphics.h"
#include "script/LuaApis.h"
#include "script/LuaScriptHelpers.h"
#include "script/LuaScriptInterface.h"

namespace
{
struct Colour
{
    int r, g, b, a;
};

// Components start at index `first`: optional, 255 when absent, clamped to 0..255.
Colour ReadColour(lua_State *L, int first)
{
    int values[4];
    for (int i = 0; i < 4; i++)
        values[i] = std::clamp(LuaScript::OptInt(L, first + i, 255), 0, 255);
    return { values[0], values[1], values[2], values[3] };
}

Graphics *Surface(lua_State *L)
{
    return LuaScriptInterface::FromState(L)->Surface();
}

int textSize(lua_State *L)
{
    int width = 0, height = 0;
    Graphics::TextSize(LuaScript::OptString(L, 1, String()), width, height);
    lua_pushinteger(L, width);
    lua_pushinteger(L, height);
    return 2;
}

int drawText(lua_State *L)
{
    const int x = LuaScript::ToInt(L, 1), y = LuaScript::ToInt(L, 2);
    const String text = LuaScript::OptString(L, 3, String());
    const Colour c = ReadColour(L, 4);
    if (Graphics *g = Surface(L))
        g->DrawText(x, y, text, c.r, c.g, c.b, c.a);
    return 0;
}

// The shapes taking four integers and a colour.
template<void (Raster<Graphics>::*draw)(int, int, int, int, int, int, int, int), bool radii>
int Shape(lua_State *L)
{
    const int x = LuaScript::ToInt(L, 1), y = LuaScript::ToInt(L, 2);
    int w = LuaScript::ToInt(L, 3), h = LuaScript::ToInt(L, 4);
    if (radii)
    {
        // abs of the most negative int is undefined: it stays the most negative, which draws nothing.
        w = w == INT32_MIN ? w : std::abs(w);
        h = h == INT32_MIN ? h : std::abs(h);
    }
    const Colour c = ReadColour(L, 5);
    if (Graphics *g = Surface(L))
        (g->*draw)(x, y, w, h, c.r, c.g, c.b, c.a);
    return 0;
}

int getColors(lua_State *L)
{
    const uint32_t v = uint32_t(LuaScript::ToInt(L, 1));
    lua_pushinteger(L, (v >> 16) & 255);
    lua_pushinteger(L, (v >> 8) & 255);
    lua_pushinteger(L, v & 255);
    lua_pushinteger(L, v >> 24);
    return 4;
}

// Neither clamped nor masked: a component out of range spills into its neighbours.
int getHexColor(lua_State *L)
{
    const uint32_t r = uint32_t(LuaScript::ToInt(L, 1));
    const uint32_t g = uint32_t(LuaScript::ToInt(L, 2));
    const uint32_t b = uint32_t(LuaScript::ToInt(L, 3));
    const uint32_t a = lua_gettop(L) >= 4 ? uint32_t(LuaScript::ToInt(L, 4)) : 0;
    LuaScript::PushInt(L, a * 0x1000000u + r * 0x10000u + g * 0x100u + b);
    return 1;
}

const luaL_Reg functions[] = {
    { "textSize", textSize },
    { "drawText", drawText },
    { "drawLine", Shape<&Graphics::DrawLine, false> },
    { "drawRect", Shape<&Graphics::DrawRect, false> },
    { "fillRect", Shape<&Graphics::FillRect, false> },
    { "drawCircle", Shape<&Graphics::DrawCircle, true> },
    { "fillCircle", Shape<&Graphics::FillCircle, true> },
    { "getColors", getColors },
    { "getHexColor", getHexColor },
    { nullptr, nullptr },
};

const LuaScript::Constant constants[] = {
    { "WIDTH", Graphics::Width },
    { "HEIGHT", Graphics::Height },
};
}

namespace LuaGraphics
{
void Open(lua_State *L)
{
    LuaScript::RegisterTable(L, "graphics", "gfx", functions);
    LuaScript::SetConstants(L, constants, sizeof constants / sizeof constants[0]);
}
}

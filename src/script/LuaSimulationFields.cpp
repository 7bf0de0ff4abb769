// The `sim` accessors of the cell grids, the three iterators of the generic `for` and the `signs` table.
#include <algorithm>
#include <cstring>

#include "core/Format.h"
#include "game/brushes/Brush.h"
#include "game/model/GameModel.h"
#include "script/LuaScriptHelpers.h"
#include "script/LuaSimulation.h"
#include "rendering/SignBox.h"
#include "sim/Air.h"
#include "sim/SignText.h"
#include "sim/Simulation.h"

namespace LuaSimulation
{
namespace
{
// Gives scripts the air and gravity grids, iterators over particles, brush pixels and neighbouring
// pixels, and a table of sign proxies. The five grid calls differ just in the grids and limits
// they hand to CellField. An iterator factory packs its start state into an upvalue of a step
// function, which moves that state on with each call and ends the `for` by returning nothing. A
// sign proxy starts out with just an id, so its handlers look the sign up in the simulation's list
// on each access, and ids shift when a sign is deleted.
constexpr size_t MaxSignText = 45;

// The per-cell form shared by the five grid accessors: (x, y) reads, (x, y, v) sets one cell and
// (x, y, w, h, v) a rectangle. Null grids (no gravity yet) read as 0 and take nothing.
int CellField(lua_State *L, const float *readGrid, float *writeGrid, bool clamped, float low, float high)
{
    // The argument count picks the form: two read, three set one cell, and more than three need a
    // number at position 5 too, so exactly four arguments raise a type error.
    const int args = lua_gettop(L);
    luaL_checktype(L, 1, LUA_TNUMBER);
    luaL_checktype(L, 2, LUA_TNUMBER);
    const long long x = CheckWideInt(L, 1), y = CheckWideInt(L, 2);
    if (!InRange(x, 0, CELL_COLUMNS - 1) || !InRange(y, 0, CELL_ROWS - 1))
        luaL_error(L, "coordinates out of range (%d,%d)", int(x), int(y));
    if (args == 2)
    {
        lua_pushnumber(L, readGrid ? readGrid[y * CELL_COLUMNS + x] : 0.0f);
        return 1;
    }
    luaL_checktype(L, 3, LUA_TNUMBER);
    long long w = 1, h = 1;
    int valueIndex = 3;
    if (args > 3)
    {
        luaL_checktype(L, 4, LUA_TNUMBER);
        luaL_checktype(L, 5, LUA_TNUMBER);
        w = CheckWideInt(L, 3);
        h = CheckWideInt(L, 4);
        valueIndex = 5;
    }
    float value = float(lua_tonumber(L, valueIndex));
    if (clamped)
        value = ClampFloat(value, low, high);
    // Tested after the arguments, so a malformed call raises its error with or without a grid to
    // write to.
    if (!writeGrid)
        return 0;
    // x2 and y2 are exclusive ends. With x = CELL_COLUMNS - 2 and w = 5 the end is cut to
    // CELL_COLUMNS and two columns are written; a zero or negative w gives x2 = x and writes
    // nothing.
    const long long x2 = std::min<long long>(x + std::max(w, 0LL), CELL_COLUMNS);
    const long long y2 = std::min<long long>(y + std::max(h, 0LL), CELL_ROWS);
    for (long long cy = y; cy < y2; cy++)
        for (long long cx = x; cx < x2; cx++)
            writeGrid[cy * CELL_COLUMNS + cx] = value;
    return 0;
}

// The upvalue holds the slot returned last. Slots are read live, so a particle killed ahead of the
// walk is passed over and one created in a later slot is still visited.
int PartsStep(lua_State *L)
{
    const Simulation &sim = Sim(L);
    for (long long i = lua_tointeger(L, lua_upvalueindex(1)) + 1; i >= 0 && i < MAX_PARTICLES; i++)
        if (sim.parts[i].type)
        {
            lua_pushinteger(L, lua_Integer(i));
            lua_replace(L, lua_upvalueindex(1));
            lua_pushinteger(L, lua_Integer(i));
            return 1;
        }
    lua_pushinteger(L, MAX_PARTICLES);
    lua_replace(L, lua_upvalueindex(1));
    return 0;
}

// The brush iterator's state; the copied bitmap follows it in the same block, owned by the engine.
struct BrushWalk
{
    long long x, y;
    int rx, ry;
    int width, height;
    long long next;

    // The first byte after the struct, valid only for a walk allocated with width * height extra
    // bytes, as brush does.
    unsigned char *Bitmap() { return reinterpret_cast<unsigned char *>(this + 1); }
};

int BrushStep(lua_State *L)
{
    auto *walk = static_cast<BrushWalk *>(lua_touserdata(L, lua_upvalueindex(1)));
    const long long total = (long long)walk->width * walk->height;
    while (walk->next < total)
    {
        const long long at = walk->next++;
        if (!walk->Bitmap()[at])
            continue;
        // With width 5, rx = ry = 2 and the centre (10, 10), cell 7 is column 2 of row 1 and gives
        // the pixel (10, 9).
        const long long px = walk->x + at % walk->width - walk->rx, py = walk->y + at / walk->width - walk->ry;
        if (!InRange(px, 0, XRES - 1) || !InRange(py, 0, YRES - 1))
            continue;
        lua_pushinteger(L, lua_Integer(px));
        lua_pushinteger(L, lua_Integer(py));
        return 2;
    }
    return 0;
}

// The neighbours iterator's state: the offsets clipped to the field, and the next offset to look at.
struct NeighbourWalk
{
    long long x, y;
    // Inclusive bounds of the offsets; positions between them lie in the field, so the step
    // indexes the maps without a check.
    long long dx1, dx2, dy1, dy2;
    long long dx, dy;
};

int NeighboursStep(lua_State *L)
{
    auto *walk = static_cast<NeighbourWalk *>(lua_touserdata(L, lua_upvalueindex(1)));
    const Simulation &sim = Sim(L);
    while (walk->dy <= walk->dy2)
    {
        const long long dx = walk->dx, dy = walk->dy;
        // The state moves on before the centre and empty pixels are skipped; otherwise a continue
        // would test the same offset forever.
        if (++walk->dx > walk->dx2)
        {
            walk->dx = walk->dx1;
            walk->dy++;
        }
        if (dx == 0 && dy == 0)
            continue;
        const long long px = walk->x + dx, py = walk->y + dy;
        const int entry = sim.pmap[py][px] ? sim.pmap[py][px] : sim.photons[py][px];
        if (!entry)
            continue;
        lua_pushinteger(L, ID(entry));
        lua_pushinteger(L, lua_Integer(px));
        lua_pushinteger(L, lua_Integer(py));
        return 3;
    }
    return 0;
}

// A sign text from a script: leniently decoded, without colour codes, line breaks as spaces, cut.
String SignText(lua_State *L, int index)
{
    String text = FilterText(LuaScript::CheckString(L, index), false, true, true, false);
    if (text.size() > MaxSignText)
        text.resize(MaxSignText);
    return text;
}

int CheckJustification(lua_State *L, int index)
{
    const long long value = CheckWideInt(L, index);
    if (!InRange(value, 0, 3))
        luaL_error(L, "Invalid justification");
    return int(value);
}

int CheckSignX(lua_State *L, int index)
{
    const long long value = CheckWideInt(L, index);
    if (!InRange(value, 0, XRES - 1))
        luaL_error(L, "Invalid X coordinate");
    return int(value);
}

int CheckSignY(lua_State *L, int index)
{
    const long long value = CheckWideInt(L, index);
    if (!InRange(value, 0, YRES - 1))
        luaL_error(L, "Invalid Y coordinate");
    return int(value);
}

// The position a proxy addresses (its "id" - 1, read without the proxy's own handlers).
long long ProxyPosition(lua_State *L)
{
    lua_pushliteral(L, "id");
    lua_rawget(L, 1);
    const long long id = LenientWideInt(L, -1);
    lua_pop(L, 1);
    return id - 1;
}

// Lua calls this just for keys the proxy does not hold itself, so a stored `id` is answered
// without it. A position past the end of the sign list and an unknown key both read as nil.
int SignIndex(lua_State *L)
{
    size_t size = 0;
    const char *keyText = luaL_checklstring(L, 2, &size);
    const ByteString key(keyText, size);
    const long long n = ProxyPosition(L);
    // Assigning to a key the table already holds does not call __newindex, so a script can
    // overwrite `id`; the position is therefore checked on each access.
    if (!InRange(n, 0, MAX_SIGNS - 1))
        luaL_error(L, "Invalid sign ID (stop messing with things): %d", int(n));
    const Simulation &sim = Sim(L);
    if (size_t(n) >= sim.signs.size())
        return 0;
    const Sign &sign = sim.signs[size_t(n)];
    if (key == "text")
        LuaScript::PushString(L, sign.text);
    else if (key == "displayText")
        LuaScript::PushString(L, DisplayText(sign, sim));
    else if (key == "justification")
        lua_pushinteger(L, sign.justification);
    else if (key == "x")
        lua_pushinteger(L, sign.x);
    else if (key == "y")
        lua_pushinteger(L, sign.y);
    else if (key == "screenX" || key == "screenY" || key == "width" || key == "height")
    {
        int box[4] = {};
        ScreenBox(sign, DisplayText(sign, sim), &box[0], &box[1], &box[2], &box[3]);
        const int which = key == "screenX" ? 0 : key == "screenY" ? 1 : key == "width" ? 2 : 3;
        lua_pushinteger(L, box[which]);
    }
    else
        return 0;
    return 1;
}

// Unlike a read, a write to a sign that does not exist raises. Values are checked before they are
// stored, so a refused one leaves the sign as it was; keys not named here are ignored.
int SignNewIndex(lua_State *L)
{
    size_t size = 0;
    const char *keyText = luaL_checklstring(L, 2, &size);
    const ByteString key(keyText, size);
    const long long n = ProxyPosition(L);
    if (!InRange(n, 0, MAX_SIGNS - 1))
        luaL_error(L, "Invalid sign ID (stop messing with things)");
    Simulation &sim = Sim(L);
    if (size_t(n) >= sim.signs.size())
        luaL_error(L, "Sign doesn't exist");
    Sign &sign = sim.signs[size_t(n)];
    if (key == "text")
    {
        String text = SignText(L, 3);
        if (text.empty())
            luaL_error(L, "Text is empty");
        sign.text = std::move(text);
    }
    else if (key == "justification")
        sign.justification = CheckJustification(L, 3);
    else if (key == "x")
        sign.x = CheckSignX(L, 3);
    else if (key == "y")
        sign.y = CheckSignY(L, 3);
    else if (key == "displayText" || key == "screenX" || key == "screenY" || key == "width" || key == "height")
        luaL_error(L, "That property can't be directly set");
    return 0;
}

int SignNew(lua_State *L)
{
    Simulation &sim = Sim(L);
    if (sim.signs.size() >= size_t(MAX_SIGNS))
    {
        lua_pushnil(L);
        return 1;
    }
    String text = SignText(L, 1);
    // A missing or nil justification becomes 1. The checks come before emplace_back, so a bad
    // argument adds no sign.
    const int justification = lua_isnoneornil(L, 4) ? 1 : CheckJustification(L, 4);
    const int x = CheckSignX(L, 2), y = CheckSignY(L, 3);
    sim.signs.emplace_back(std::move(text), x, y, justification);
    // Ids count from 1, so the new size is the id of the sign just appended.
    lua_pushinteger(L, lua_Integer(sim.signs.size()));
    return 1;
}

// Erasing closes the gap: with three signs, deleting id 1 turns 2 and 3 into 1 and 2. A proxy kept
// by a script then addresses the sign that moved into its place.
int SignDelete(lua_State *L)
{
    Simulation &sim = Sim(L);
    const long long id = CheckWideInt(L, 1);
    if (!InRange(id, 1, (long long)sim.signs.size()))
        luaL_error(L, "Sign doesn't exist");
    sim.signs.erase(sim.signs.begin() + (id - 1));
    return 0;
}
}

int pressure(lua_State *L)
{
    Air &air = *Sim(L).air;
    return CellField(L, &air.pressure[0][0], &air.pressure[0][0], true, MIN_PRESSURE, MAX_PRESSURE);
}

int ambientHeat(lua_State *L)
{
    Air &air = *Sim(L).air;
    return CellField(L, &air.ambientHeat[0][0], &air.ambientHeat[0][0], true, MIN_TEMP, MAX_TEMP);
}

int velocityX(lua_State *L)
{
    Air &air = *Sim(L).air;
    return CellField(L, &air.velocityX[0][0], &air.velocityX[0][0], true, MIN_PRESSURE, MAX_PRESSURE);
}

int velocityY(lua_State *L)
{
    Air &air = *Sim(L).air;
    return CellField(L, &air.velocityY[0][0], &air.velocityY[0][0], true, MIN_PRESSURE, MAX_PRESSURE);
}

// Reads the computed field strength but writes the masses of the next computation.
int gravMap(lua_State *L)
{
    Simulation &sim = Sim(L);
    return CellField(L, sim.gravityMagnitude, sim.gravMap, false, 0.0f, 0.0f);
}

int parts(lua_State *L)
{
    // PartsStep adds 1 before it looks, so -1 makes the walk begin at slot 0.
    lua_pushinteger(L, -1);
    lua_pushcclosure(L, PartsStep, 1);
    return 1;
}

int brush(lua_State *L)
{
    GameModel &model = Model(L);
    const int args = lua_gettop(L);
    const int x = LuaScript::CheckInt(L, 1), y = LuaScript::CheckInt(L, 2);
    int rx, ry;
    // With up to three arguments the current brush lends its radius and a third argument goes
    // unread. With more, or without a current brush, both radii come from the arguments.
    if (args <= 3 && model.GetBrush())
    {
        const BrushPoint radius = model.GetBrush()->GetRadius();
        rx = radius.x;
        ry = radius.y;
    }
    else
    {
        rx = LuaScript::CheckInt(L, 3);
        ry = LuaScript::CheckInt(L, 4);
    }
    Brush &chosen = CheckBrush(L, OptInt(L, 5, model.GetBrushID()));
    CheckBrushRadius(L, rx, ry);
    {
        BrushRadiusScope scope(chosen, rx, ry);
        if (!chosen.GetBitmap())
            chosen.GenerateBitmap();
        const BrushPoint radius = chosen.GetRadius(), size = chosen.GetSize();
        const unsigned char *bitmap = chosen.GetBitmap();
        const int width = bitmap ? std::max(size.x, 0) : 0, height = bitmap ? std::max(size.y, 0) : 0;
        const size_t bytes = size_t(width) * size_t(height);
        // The walk gets its own copy of the bitmap because the loop body runs later, when the
        // brush may have changed. The block is garbage collected, and being the closure's upvalue
        // keeps it alive as long as the iterator.
        auto *walk = static_cast<BrushWalk *>(lua_newuserdata(L, sizeof(BrushWalk) + bytes));
        *walk = BrushWalk{x, y, radius.x, radius.y, width, height, 0};
        if (bytes)
            std::memcpy(walk->Bitmap(), bitmap, bytes);
    }
    lua_pushcclosure(L, BrushStep, 1);
    return 1;
}

int neighbours(lua_State *L)
{
    const long long x = LuaScript::CheckInt(L, 1), y = LuaScript::CheckInt(L, 2);
    const long long rx = OptInt(L, 3, 2), ry = OptInt(L, 4, 2);
    auto *walk = static_cast<NeighbourWalk *>(lua_newuserdata(L, sizeof(NeighbourWalk)));
    // Offsets whose positions lie outside the field are never looked at, so a huge radius costs nothing.
    walk->x = x;
    walk->y = y;
    // At x = 1 with rx = 2 the offsets run from -1 to 2, over pixels 0 to 3. A centre outside the
    // field works too: x = -1 gives offsets 1 to 2, pixels 0 and 1.
    walk->dx1 = std::max(-rx, -x);
    walk->dx2 = std::min(rx, XRES - 1 - x);
    walk->dy1 = std::max(-ry, -y);
    walk->dy2 = std::min(ry, YRES - 1 - y);
    walk->dx = walk->dx1;
    // The step uses an offset before it compares dx with dx2, so an empty column range, as from a
    // negative rx, is caught here by starting past the last row. An empty row range ends the
    // step's loop by itself.
    walk->dy = walk->dx1 > walk->dx2 ? walk->dy2 + 1 : walk->dy1;
    lua_pushcclosure(L, NeighboursStep, 1);
    return 1;
}

// Leaves the finished table on top of the stack. A proxy for each possible id is made up front,
// whether or not its sign exists yet, and they share one metatable.
void PushSignsTable(lua_State *L)
{
    lua_newtable(L);
    const int signs = lua_gettop(L);
    lua_newtable(L);
    lua_pushcfunction(L, Protected<SignIndex>);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, Protected<SignNewIndex>);
    lua_setfield(L, -2, "__newindex");
    const int meta = lua_gettop(L);
    for (int id = 1; id <= MAX_SIGNS; id++)
    {
        lua_newtable(L);
        lua_pushinteger(L, id);
        // Set while the proxy has no metatable; afterwards lua_setfield would call SignNewIndex
        // instead of storing the key.
        lua_setfield(L, -2, "id");
        lua_pushvalue(L, meta);
        lua_setmetatable(L, -2);
        lua_rawseti(L, signs, id);
    }
    lua_pop(L, 1);
    lua_pushcfunction(L, Protected<SignNew>);
    lua_setfield(L, signs, "new");
    lua_pushcfunction(L, Protected<SignDelete>);
    lua_setfield(L, signs, "delete");
}
}

// The `sim` functions that edit the field as the game's tools do, the simulation's modes and counters,
// and stamps, saves and the game's history.
#include <algorithm>
#include <cmath>
#include <memory>

#include "client/Client.h"
#include "save/GameSave.h"
#include "save/SaveFile.h"
#include "save/SaveInfo.h"
#include "game/brushes/Brush.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/tools/Tool.h"
#include "script/LuaScriptHelpers.h"
#include "script/LuaSimulation.h"
#include "sim/Air.h"
#include "sim/Simulation.h"

namespace LuaSimulation
{
namespace
{
// Accepted wall ids run from 0 to WallCount - 1, that is 0 to 18.
constexpr int WallCount = 19;
constexpr int StreamlineWall = 4;

// The float counterpart of OptInt: nil counts as absent, and any other value that is not
// convertible to a number raises an error.
float OptNumber(lua_State *L, int index, float fallback)
{
    return lua_isnoneornil(L, index) ? fallback : float(luaL_checknumber(L, index));
}

// The numeric id of the tool that the left mouse button holds: the element the editing calls default to.
int DefaultElement(lua_State *L)
{
    // Slot 0 is the left button; with no tool there the element is 0. Callers pass this as
    // OptInt's default, so it is evaluated even when the script names an element.
    const Tool *tool = Model(L).GetActiveTool(0);
    return tool ? tool->id : 0;
}

int DefaultFlags(lua_State *L)
{
    return Sim(L).editFlags;
}

void CheckWall(lua_State *L, int wall)
{
    if (!InRange(wall, 0, WallCount - 1))
        luaL_error(L, "Unrecognised wall id '%d'", wall);
}

int ToolCount(lua_State *L)
{
    // This count doubles as the wind tool's number (TOOL_WIND): with 8 tools the real ones are 0
    // to 7 and wind is 8.
    return int(Sim(L).tools.size());
}

// The tool number of toolBrush and toolBox, with the wind tool's number answered by the caller.
void CheckTool(lua_State *L, int tool, int last)
{
    // `last` is the highest number accepted. toolBrush and toolBox pass the count less one, while
    // toolLine passes the count itself so that wind gets through.
    if (!InRange(tool, 0, last))
        luaL_error(L, "Invalid tool id '%d'", tool);
}

// A sum of two script integers as the int the game's calls take; saturated, never wrapped.
int SaturatedSum(long long a, long long b)
{
    // The addition is done in 64 bits, where two ints cannot overflow: 2147483647 + 10 gives
    // 2147483657, which is then clamped to 2147483647.
    return int(std::clamp<long long>(a + b, INT32_MIN, INT32_MAX));
}

// A number as an unsigned 32-bit value, as the engine's conversion reads it; a value without an integer
// meaning (NaN, far outside 64 bits) reads as 0.
uint32_t NumberToColour(lua_Number value)
{
    // The negated test also catches NaN, which fails both comparisons.
    if (!(value > -9.2e18 && value < 9.2e18))
        return 0;
    // Going through int64_t gives negative numbers a defined result, and the last cast keeps the
    // low 32 bits: -1 becomes 0xFFFFFFFF and 4294901760 becomes 0xFFFF0000.
    return uint32_t(uint64_t(int64_t(value)));
}

void SetDecorationColour(lua_State *L, uint32_t argb)
{
    // The packed value has alpha in its top byte, but the colour takes alpha last: 0xFFFF0000 is
    // passed as 255, 0, 0, 255, opaque red.
    Model(L).SetColourSelectorColour(
        ui::Colour(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF), int(argb >> 24)));
}

// A getter without arguments, a setter with one; the setter's checks come with `store`.
template <class Get, class Store> int Property(lua_State *L, Get &&get, Store &&store)
{
    // Only the argument count decides. An explicit nil counts as one argument, so edgeMode(nil) is
    // a set, with the default 0, and not a read. `get` must push exactly one value to match the
    // returned 1.
    if (lua_gettop(L) == 0)
    {
        get();
        return 1;
    }
    store();
    return 0;
}
}

int createParts(lua_State *L)
{
    const int x = OptInt(L, 1, -1), y = OptInt(L, 2, -1), rx = OptInt(L, 3, 5), ry = OptInt(L, 4, 5);
    const int element = OptInt(L, 5, DefaultElement(L)), brushIndex = OptInt(L, 6, 0);
    const int flags = OptInt(L, 7, DefaultFlags(L));
    // Both brush checks come before the scope, so a refused argument raises while the shared brush
    // still has its own radius.
    Brush &brush = CheckBrush(L, brushIndex);
    CheckBrushRadius(L, rx, ry);
    // The inner block ends the scope early: the brush has its own radius back before the result is
    // pushed.
    int result;
    {
        BrushRadiusScope scope(brush, rx, ry);
        result = Sim(L).CreateParts(x, y, element, &brush, flags);
    }
    lua_pushinteger(L, result);
    return 1;
}

int createLine(lua_State *L)
{
    // Two points take the first four places, which shifts the radii to 5 and 6, the element to 7,
    // the brush to 8 and the flags to 9.
    const int x1 = OptInt(L, 1, -1), y1 = OptInt(L, 2, -1), x2 = OptInt(L, 3, -1), y2 = OptInt(L, 4, -1);
    const int rx = OptInt(L, 5, 5), ry = OptInt(L, 6, 5);
    const int element = OptInt(L, 7, DefaultElement(L)), brushIndex = OptInt(L, 8, 0);
    const int flags = OptInt(L, 9, DefaultFlags(L));
    Brush &brush = CheckBrush(L, brushIndex);
    CheckBrushRadius(L, rx, ry);
    BrushRadiusScope scope(brush, rx, ry);
    Sim(L).CreateLine(x1, y1, x2, y2, element, &brush, flags);
    return 0;
}

int createBox(lua_State *L)
{
    // A box is given by two corners alone, so there is no brush argument and no radius to guard.
    const int x1 = OptInt(L, 1, -1), y1 = OptInt(L, 2, -1), x2 = OptInt(L, 3, -1), y2 = OptInt(L, 4, -1);
    const int element = OptInt(L, 5, DefaultElement(L)), flags = OptInt(L, 6, DefaultFlags(L));
    Sim(L).CreateBox(x1, y1, x2, y2, element, flags);
    return 0;
}

int floodParts(lua_State *L)
{
    const int x = OptInt(L, 1, -1), y = OptInt(L, 2, -1), element = OptInt(L, 3, DefaultElement(L));
    const int cm = OptInt(L, 4, -1), flags = OptInt(L, 5, DefaultFlags(L));
    lua_pushinteger(L, Sim(L).FloodParts(x, y, element, cm, flags));
    return 1;
}

int createWalls(lua_State *L)
{
    const int x = OptInt(L, 1, -1), y = OptInt(L, 2, -1), rx = OptInt(L, 3, 0), ry = OptInt(L, 4, 0);
    const int wall = OptInt(L, 5, 8);
    CheckWall(L, wall);
    // Walls are drawn with a null brush and the radii go along as plain numbers. No shared brush
    // is altered, so no BrushRadiusScope is needed here or in createWallLine.
    lua_pushinteger(L, Sim(L).CreateWalls(x, y, rx, ry, wall, nullptr));
    return 1;
}

int createWallLine(lua_State *L)
{
    const int x1 = OptInt(L, 1, -1), y1 = OptInt(L, 2, -1), x2 = OptInt(L, 3, -1), y2 = OptInt(L, 4, -1);
    const int rx = OptInt(L, 5, 0), ry = OptInt(L, 6, 0), wall = OptInt(L, 7, 8);
    CheckWall(L, wall);
    Sim(L).CreateWallLine(x1, y1, x2, y2, rx, ry, wall, nullptr);
    return 0;
}

int createWallBox(lua_State *L)
{
    const int x1 = OptInt(L, 1, -1), y1 = OptInt(L, 2, -1), x2 = OptInt(L, 3, -1), y2 = OptInt(L, 4, -1);
    const int wall = OptInt(L, 5, 8);
    CheckWall(L, wall);
    Sim(L).CreateWallBox(x1, y1, x2, y2, wall);
    return 0;
}

int floodWalls(lua_State *L)
{
    const int x = OptInt(L, 1, -1), y = OptInt(L, 2, -1), wall = OptInt(L, 3, 8), bm = OptInt(L, 4, -1);
    CheckWall(L, wall);
    // Wall 4 is never flooded: it answers 0 without reaching the simulation. The id check comes
    // first, so 4 returns 0 while 19 raises an error.
    lua_pushinteger(L, wall == StreamlineWall ? 0 : Sim(L).FloodWalls(x, y, wall, bm));
    return 1;
}

int toolBrush(lua_State *L)
{
    const int x = OptInt(L, 1, -1), y = OptInt(L, 2, -1), rx = OptInt(L, 3, 5), ry = OptInt(L, 4, 5);
    const int tool = OptInt(L, 5, 0), brushIndex = OptInt(L, 6, 0);
    const float strength = OptNumber(L, 7, 1.0f);
    // Wind has to be answered before CheckTool, whose limit excludes it. With 8 tools, 8 returns
    // 0, while 9 and -1 raise. This return also comes before the brush checks, so a bad brush
    // number goes unreported for wind.
    if (tool == ToolCount(L))
    {
        lua_pushinteger(L, 0);
        return 1;
    }
    CheckTool(L, tool, ToolCount(L) - 1);
    Brush &brush = CheckBrush(L, brushIndex);
    CheckBrushRadius(L, rx, ry);
    int result;
    {
        BrushRadiusScope scope(brush, rx, ry);
        result = Sim(L).ToolBrush(x, y, tool, &brush, strength);
    }
    lua_pushinteger(L, result);
    return 1;
}

int toolLine(lua_State *L)
{
    const int x1 = OptInt(L, 1, -1), y1 = OptInt(L, 2, -1), x2 = OptInt(L, 3, -1), y2 = OptInt(L, 4, -1);
    const int rx = OptInt(L, 5, 5), ry = OptInt(L, 6, 5), tool = OptInt(L, 7, 0), brushIndex = OptInt(L, 8, 0);
    const float strength = OptNumber(L, 9, 1.0f);
    // The limit here is the count itself, because toolLine does carry out the wind tool.
    CheckTool(L, tool, ToolCount(L));
    Brush &brush = CheckBrush(L, brushIndex);
    CheckBrushRadius(L, rx, ry);
    BrushRadiusScope scope(brush, rx, ry);
    // Wind's number is one past the end of the simulation's tool list, so it must not reach
    // ToolLine as an index; it is drawn by the game's own tool object below.
    if (tool != ToolCount(L))
    {
        Sim(L).ToolLine(x1, y1, x2, y2, tool, &brush, strength);
        return 0;
    }
    Tool *wind = Model(L).GetToolFromIdentifier("DEFAULT_UI_WIND");
    if (!wind)
        return 0;
    // The strength is a field of the tool object shared with the game, so it is set for this one
    // line and then put back; otherwise the script's value would stay with the user's wind tool.
    const float saved = wind->strength;
    wind->strength = strength;
    wind->DrawLine(&Sim(L), &brush, ui::Point(x1, y1), ui::Point(x2, y2), false);
    wind->strength = saved;
    return 0;
}

int toolBox(lua_State *L)
{
    const int x1 = OptInt(L, 1, -1), y1 = OptInt(L, 2, -1), x2 = OptInt(L, 3, -1), y2 = OptInt(L, 4, -1);
    const int tool = OptInt(L, 5, 0);
    const float strength = OptNumber(L, 6, 1.0f);
    // As in toolBrush, wind is answered with 0 and draws nothing. A real tool is applied and gives
    // the script no result.
    if (tool == ToolCount(L))
    {
        lua_pushinteger(L, 0);
        return 1;
    }
    CheckTool(L, tool, ToolCount(L) - 1);
    Sim(L).ToolBox(x1, y1, x2, y2, tool, strength);
    return 0;
}

int decoBrush(lua_State *L)
{
    const int x = OptInt(L, 1, -1), y = OptInt(L, 2, -1), rx = OptInt(L, 3, 5), ry = OptInt(L, 4, 5);
    // Missing channels read as 255, so a call without a colour paints opaque white.
    const int r = OptInt(L, 5, 255), g = OptInt(L, 6, 255), b = OptInt(L, 7, 255), a = OptInt(L, 8, 255);
    const int mode = OptInt(L, 9, DECO_DRAW), brushIndex = OptInt(L, 10, 0);
    Brush &brush = CheckBrush(L, brushIndex);
    CheckBrushRadius(L, rx, ry);
    BrushRadiusScope scope(brush, rx, ry);
    Sim(L).DecoBrush(x, y, r, g, b, a, mode, &brush);
    return 0;
}

int decoLine(lua_State *L)
{
    const int x1 = OptInt(L, 1, -1), y1 = OptInt(L, 2, -1), x2 = OptInt(L, 3, -1), y2 = OptInt(L, 4, -1);
    const int rx = OptInt(L, 5, 5), ry = OptInt(L, 6, 5);
    const int r = OptInt(L, 7, 255), g = OptInt(L, 8, 255), b = OptInt(L, 9, 255), a = OptInt(L, 10, 255);
    const int mode = OptInt(L, 11, DECO_DRAW), brushIndex = OptInt(L, 12, 0);
    Brush &brush = CheckBrush(L, brushIndex);
    CheckBrushRadius(L, rx, ry);
    BrushRadiusScope scope(brush, rx, ry);
    // The scope lives until the function returns, so the brush still has the script's radius
    // during this call.
    Sim(L).DecoLine(x1, y1, x2, y2, r, g, b, a, mode, &brush);
    return 0;
}

int decoBox(lua_State *L)
{
    const int x1 = OptInt(L, 1, -1), y1 = OptInt(L, 2, -1), x2 = OptInt(L, 3, -1), y2 = OptInt(L, 4, -1);
    const int r = OptInt(L, 5, 255), g = OptInt(L, 6, 255), b = OptInt(L, 7, 255), a = OptInt(L, 8, 255);
    const int mode = OptInt(L, 9, DECO_DRAW);
    Sim(L).DecoBox(x1, y1, x2, y2, r, g, b, a, mode);
    return 0;
}

int decoColour(lua_State *L)
{
    // The argument count picks the form: none reads the colour, one sets it from a packed number,
    // and two or more set it channel by channel.
    const int args = lua_gettop(L);
    if (args == 0)
    {
        const ui::Colour colour = Model(L).GetColourSelectorColour();
        // Packed as alpha, red, green, blue from the top byte down. The unsigned casts let an
        // alpha of 255 be shifted by 24 without overflowing an int, and the wide type keeps opaque
        // red as 4294901760 and not a negative number.
        LuaScript::PushInt(L, (long long)(uint32_t(colour.alpha) << 24 | uint32_t(colour.red) << 16 |
                                          uint32_t(colour.green) << 8 | uint32_t(colour.blue)));
        return 1;
    }
    if (args == 1)
    {
        // A lone nil sets opaque red; a lone number is taken as the whole packed colour, not as
        // the red channel.
        SetDecorationColour(L, lua_isnil(L, 1) ? 0xFFFF0000u : NumberToColour(luaL_checknumber(L, 1)));
        return 0;
    }
    // Clamping to a byte keeps one channel from spilling into the next when they are packed: 300
    // becomes 255 and -5 becomes 0. A missing channel is 255, so decoColour(10, 20) sets
    // 0xFF0A14FF.
    auto channel = [L](int index) { return uint32_t(std::clamp(OptInt(L, index, 255), 0, 255)); };
    const uint32_t r = channel(1), g = channel(2), b = channel(3), a = channel(4);
    SetDecorationColour(L, a << 24 | r << 16 | g << 8 | b);
    return 0;
}

int clearSim(lua_State *L)
{
    Sim(L).Clear();
    // The client's author info goes with the field, so it does not outlast the content it came
    // with.
    Client::Instance().ClearAuthorInfo();
    return 0;
}

int clearRect(lua_State *L)
{
    const int x = LuaScript::CheckInt(L, 1), y = LuaScript::CheckInt(L, 2);
    const int w = LuaScript::CheckInt(L, 3), h = LuaScript::CheckInt(L, 4);
    // The script's sizes are passed on less one: a width of 10 goes in as 9. The saturated sum
    // keeps the smallest int from overflowing when 1 is taken off.
    Sim(L).ClearRect(x, y, SaturatedSum(w, -1), SaturatedSum(h, -1));
    return 0;
}

int saveStamp(lua_State *L)
{
    // The sizes are offsets from the first corner to the second: x 10 with w 20 ends at 30. The
    // defaults reach (XRES - 1, YRES - 1), which covers the whole field.
    const int x = OptInt(L, 1, 0), y = OptInt(L, 2, 0), w = OptInt(L, 3, XRES - 1), h = OptInt(L, 4, YRES - 1);
    const bool includePressure = OptInt(L, 5, 1) != 0;
    const ByteString id = Controller(L).StampRegion(ui::Point(x, y), ui::Point(SaturatedSum(x, w), SaturatedSum(y, h)),
                                                    includePressure);
    LuaScript::PushString(L, id);
    return 1;
}

int loadStamp(lua_State *L)
{
    const int x = OptInt(L, 2, 0), y = OptInt(L, 3, 0);
    const bool includePressure = OptInt(L, 4, 1) != 0;
    Client &client = Client::Instance();
    std::unique_ptr<SaveFile> file;
    // The type is read before lua_tolstring, which turns a number on the stack into a string in
    // place. lua_isnumber still holds afterwards, since it accepts numeric strings.
    const int kind = lua_type(L, 1);
    if (kind == LUA_TSTRING || kind == LUA_TNUMBER)
    {
        size_t size = 0;
        const char *text = lua_tolstring(L, 1, &size);
        file.reset(client.GetStamp(ByteString(text, size)));
        // A name is tried first, even for a number. If nothing loads under the name "3", the file
        // is dropped and 3 is tried as a position; a non-numeric name keeps its empty file and
        // ends in nil below.
        if (!file->GetGameSave() && lua_isnumber(L, 1))
            file.reset();
    }
    if (!file)
    {
        // Taken as a position in the stamp list.
        if (!lua_isnumber(L, 1))
        {
            lua_pushnil(L);
            return 1;
        }
        const int count = client.GetStampsCount();
        const long long index = CheckWideInt(L, 1);
        // With no stamps the upper bound is -1, so every position raises, as do negative ones.
        if (!InRange(index, 0, count - 1))
            luaL_error(L, "Invalid stamp ID: %d", int(index));
        file.reset(client.GetStamp(client.GetStamps(int(index), 1).at(0)));
    }
    GameSave *save = file->GetGameSave();
    // LoadFromSave returns nonzero on failure, so a stamp without content and one that does not
    // load both give nil; success gives 1.
    if (!save || Sim(L).LoadFromSave(x, y, save, includePressure))
    {
        lua_pushnil(L);
        return 1;
    }
    if (!save->authors.empty())
    {
        // The authors are copied before being tagged, so the save's own record keeps its type.
        Json::Value authors = save->authors;
        authors["type"] = "luastamp";
        client.OverwriteAuthorInfo(authors);
    }
    lua_pushinteger(L, 1);
    return 1;
}

int deleteStamp(lua_State *L)
{
    Client &client = Client::Instance();
    const int count = client.GetStampsCount();
    // One copy of the list serves both the name search and the position lookup.
    const std::vector<ByteString> stamps = client.GetStamps(0, count);
    const int kind = lua_type(L, 1);
    if (kind == LUA_TSTRING || kind == LUA_TNUMBER)
    {
        size_t size = 0;
        const char *text = lua_tolstring(L, 1, &size);
        const ByteString name(text, size);
        // An exact name wins over a position: if a stamp is called "3", deleteStamp(3) removes
        // that one and not the fourth in the list.
        for (const ByteString &stamp : stamps)
            if (stamp == name)
            {
                client.DeleteStamp(stamp);
                return 0;
            }
    }
    if (lua_isnumber(L, 1))
    {
        // Reached only when no name matched, so a number or numeric string now counts from 0 in
        // the same list.
        const long long index = CheckWideInt(L, 1);
        if (!InRange(index, 0, (long long)stamps.size() - 1))
            luaL_error(L, "Invalid stamp ID: %d", int(index));
        client.DeleteStamp(stamps[size_t(index)]);
        return 0;
    }
    // Neither a known name nor a number: -1 tells the script that nothing was deleted, while a
    // deletion returns no value.
    lua_pushinteger(L, -1);
    return 1;
}

int loadSave(lua_State *L)
{
    const int id = OptInt(L, 1, 0), instant = OptInt(L, 2, 0), history = OptInt(L, 3, 0);
    // Scripts give the arguments as id, instant, history, but the controller takes history before
    // the instant flag; the swap is intended.
    Controller(L).OpenSavePreview(id, history, instant != 0);
    return 0;
}

int reloadSave(lua_State *L)
{
    Controller(L).ReloadSave();
    return 0;
}

int getSaveID(lua_State *L)
{
    const SaveInfo *save = Model(L).GetSave();
    // Without an open save the script gets no value at all, not 0.
    if (!save)
        return 0;
    lua_pushinteger(L, save->GetID());
    return 1;
}

int adjustCoords(lua_State *L)
{
    const int x = OptInt(L, 1, 0), y = OptInt(L, 2, 0);
    const ui::Point point = Controller(L).PointTranslate(ui::Point(x, y));
    // Two results, x first, so a script reads them with a double assignment.
    lua_pushinteger(L, point.x);
    lua_pushinteger(L, point.y);
    return 2;
}

int takeSnapshot(lua_State *L)
{
    Controller(L).HistorySnapshot();
    return 0;
}

int prettyZozuves(lua_State *L)
{
    Simulation &sim = Sim(L);
    return Property(
        L, [&] { lua_pushinteger(L, sim.prettyZozuve); },
        [&] {
            // The value is stored before UpdateQuickOptions, so the refresh sees the new setting.
            sim.prettyZozuve = OptInt(L, 1, 0);
            Model(L).UpdateQuickOptions();
        });
}

int gravityGrid(lua_State *L)
{
    GameModel &model = Model(L);
    return Property(
        L, [&] { lua_pushinteger(L, model.GetGravityGrid() ? 1 : 0); },
        [&] {
            // Any nonzero number turns the grid on, and the getter reports only 1 or 0:
            // gravityGrid(5) reads back as 1.
            model.SetGravityGrid(OptInt(L, 1, 0) != 0);
            model.UpdateQuickOptions();
        });
}

int edgeMode(lua_State *L)
{
    GameModel &model = Model(L);
    return Property(
        L, [&] { lua_pushinteger(L, model.GetEdgeMode()); }, [&] { model.SetEdgeMode(OptInt(L, 1, 0)); });
}

// The gravity and air modes index the simulation's tables later, so a value outside them is refused.
int gravityMode(lua_State *L)
{
    Simulation &sim = Sim(L);
    return Property(
        L, [&] { lua_pushinteger(L, sim.Modes().gravityMode); },
        [&] {
            const int mode = OptInt(L, 1, 0);
            // The check comes before SetMode, so a refused mode such as 3 leaves the current one
            // in place.
            if (!InRange(mode, 0, 2))
                luaL_error(L, "Invalid gravity mode (%d)", mode);
            sim.SetMode(&FieldModes::gravityMode, mode);
        });
}

int airMode(lua_State *L)
{
    Simulation &sim = Sim(L);
    return Property(
        L, [&] { lua_pushinteger(L, sim.Modes().airMode); },
        [&] {
            const int mode = OptInt(L, 1, 0);
            // Modes 0 to 4 are accepted; nil sets 0 through OptInt's default.
            if (!InRange(mode, 0, 4))
                luaL_error(L, "Invalid air mode (%d)", mode);
            sim.SetMode(&FieldModes::airMode, mode);
        });
}

int waterEqualisation(lua_State *L)
{
    Simulation &sim = Sim(L);
    return Property(
        L, [&] { lua_pushinteger(L, sim.Modes().waterEqualisation); },
        [&] { sim.SetMode(&FieldModes::waterEqualisation, OptInt(L, 1, 0)); });
}

int ambientAirTemp(lua_State *L)
{
    Air &air = *Sim(L).air;
    // The setter writes straight to the air object, and ambientAirTemp(nil) sets 295.15.
    return Property(
        L, [&] { lua_pushnumber(L, air.ambientAirTemp); }, [&] { air.ambientAirTemp = OptNumber(L, 1, 295.15f); });
}

int framerender(lua_State *L)
{
    Simulation &sim = Sim(L);
    return Property(
        L, [&] { lua_pushinteger(L, sim.framesToRender); },
        [&] {
            // A required number, unlike the mode setters: nil has no default here. Zero is
            // accepted and only negative counts raise.
            const int frames = LuaScript::CheckInt(L, 1);
            if (frames < 0)
                luaL_error(L, "Can't simulate a negative number of frames");
            sim.framesToRender = frames;
        });
}

int gspeed(lua_State *L)
{
    Simulation &sim = Sim(L);
    return Property(
        L, [&] { lua_pushinteger(L, sim.lifeSpeed); },
        [&] {
            const int speed = LuaScript::CheckInt(L, 1);
            // The lowest speed is 1, so gspeed(0) raises and the old speed stays.
            if (speed < 1)
                luaL_error(L, "GSPEED must be at least 1");
            sim.lifeSpeed = speed;
        });
}
}

// The legacy table sbx: its registrations, data fields, metatable and proxies, and its functions on
// particles, cell maps, modes and the game screen. Drawing, dialogs, output, downloads and screenshots
// are in LuaLegacyOutput.cpp.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <map>
#include <set>

#include "core/Log.h"
#include "game/brushes/Brush.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "game/model/Menu.h"
#include "rendering/Renderer.h"
#include "script/LuaApis.h"
#include "script/LuaElements.h"
#include "script/LuaLegacyFunctions.h"
#include "script/LuaScriptHelpers.h"
#include "script/LuaScriptInterface.h"
#include "sim/Element.h"
#include "sim/NewtonianGravity.h"
#include "sim/Simulation.h"
#include "ui/Engine.h"

namespace
{
// What the legacy functions remember between calls, one record per script state.
struct LegacyState
{
    // Every read of sbx.parts[i] moves it; the proxy itself holds no index.
    int cursor = 0; // the particle the shared particle proxy addresses
    // -1 stands before the first slot, so the next step begins its search at index 0.
    int walk = -1;  // the position of start_getPartIndex / next_getPartIndex
};

// Both values live in the Lua registry under these keys. That gives each script state its own
// copies and keeps them from being collected.
const char *const stateKey = "LegacyState";
const char *const proxyKey = "LegacyParticleProxy";
// The largest brushx or brushy a script may set; LegacyTableNewIndex takes 0 to 200 inclusive.
constexpr int MaxBrushRadius = 200;

// Open must have stored the record first, since the pointer is used without a test. It stays good
// after the pop because the registry still holds the userdata.
LegacyState &State(lua_State *L)
{
    lua_getfield(L, LUA_REGISTRYINDEX, stateKey);
    auto *state = static_cast<LegacyState *>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return *state;
}

Simulation &Sim(lua_State *L)
{
    return *LuaLegacy::Context(L).Sim();
}

// Arguments taken "as absolute values" are widened first, so that the lowest integer cannot stay negative.
long long Abs(int value)
{
    // The cast comes before the negation, so -2147483648 gives 2147483648. As no result is
    // negative, callers need to test the upper limit only.
    return value < 0 ? -(long long)value : value;
}

// The fallback serves for an absent argument or nil. The returned bytes belong to the Lua value at
// that index, so they are good only while it stays on the stack; a caller that needs the name for
// longer copies it.
const char *OptBytes(lua_State *L, int index, const char *fallback)
{
    return luaL_optstring(L, index, fallback);
}


// The offset must be one GetPropertyOffset accepted, so callers rule out negative ones first.
// Formats other than float are read as an int, and memcpy reads the field without breaking the
// aliasing rules.
void PushFormatted(lua_State *L, int format, const Particle &part, int offset)
{
    const char *field = reinterpret_cast<const char *>(&part) + offset;
    if (format == CommandInterface::ValueFormatFloat)
    {
        float value;
        std::memcpy(&value, field, sizeof value);
        lua_pushnumber(L, value);
    }
    else
    {
        int value;
        std::memcpy(&value, field, sizeof value);
        LuaScript::PushInt(L, value);
    }
}

bool EnabledElement(const Simulation &sim, int type)
{
    // The range is tested first because the type is also the array index.
    return type >= 0 && type < PT_NUM && sim.elements[type].Enabled;
}

// A float written into "x" or "y" must leave the particle on the field (the position maps hold it there).
bool PositionValueInField(const ByteString &name, float value)
{
    if (name != "x" && name != "y")
        return true;
    // The upper limit is tested on the pixel the value converts to, not on the float itself. A NaN
    // fails the first comparison and is refused as well.
    const int limit = name == "x" ? XRES : YRES;
    return value >= 0.0f && Simulation::PixelCoordinate(value) < limit;
}

// --- particles ---

int Test(lua_State *L)
{
    LogFormatted(LogStream::Output, "Test successful, got %d", LuaLegacy::OptInt(L, 1, 0));
    return 0;
}

// Signs of the coordinates are dropped, so create(-10, 20) places dust at (10, 20). What
// CreatePart returns goes to the script unchanged.
int Create(lua_State *L)
{
    Simulation &sim = Sim(L);
    const long long x = Abs(LuaLegacy::OptInt(L, 1, 0)), y = Abs(LuaLegacy::OptInt(L, 2, 0));
    if (x >= XRES || y >= YRES)
        return luaL_error(L, "Coordinates out of range (%d,%d)", int(x), int(y));
    int type;
    // lua_isnumber also accepts numeric strings, so "5" is taken as an element number and not
    // looked up as a name. A number must belong to an enabled element.
    if (lua_isnumber(L, 3))
    {
        type = LuaLegacy::OptInt(L, 3, 0);
        if (!EnabledElement(sim, type))
            return luaL_error(L, "Unrecognised element number '%d'", type);
    }
    else
    {
        const char *name = OptBytes(L, 3, "dust");
        type = sim.ParticleTypeByName(name);
        if (type < 0)
            return luaL_error(L, "Unrecognised element '%s'", name);
    }
    LuaScript::PushInt(L, sim.CreatePart(-1, int(x), int(y), type, -1));
    return 1;
}

// One argument is a particle index, two are coordinates: delete(5) kills particle 5, while
// delete(5, 3) deletes at column 5, row 3.
int Delete(lua_State *L)
{
    Simulation &sim = Sim(L);
    const long long a = Abs(LuaLegacy::OptInt(L, 1, 0));
    const int b = LuaLegacy::OptInt(L, 2, -1);
    // -1 doubles as the mark for an absent second argument, so delete(5, -1) means the same as
    // delete(5). An index too large for the particle array falls through to the coordinate check.
    if (b == -1 && a < MAX_PARTICLES)
    {
        // An empty slot is passed over silently; the script gets no error.
        if (sim.parts[a].type)
            sim.KillPart(int(a));
        return 0;
    }
    const long long row = Abs(b);
    if (row >= YRES || a >= XRES)
        return luaL_error(L, "Invalid coordinates or particle ID");
    sim.DeletePartAt(int(a), int(row));
    return 0;
}

// Arguments are the property, its value, an optional target and an optional element name as
// filter. The target is an index, a pixel or a rectangle, and the whole field when left out. The
// errors raised here all come before the first write, so a call that fails on them has changed no
// particle.
int SetProperty(lua_State *L)
{
    LuaScriptInterface &context = LuaLegacy::Context(L);
    Simulation &sim = *context.Sim();
    const int n = lua_gettop(L);
    const ByteString name = OptBytes(L, 1, "");
    int format = 0;
    const int offset = context.GetPropertyOffset(name, format);
    if (offset < 0)
        return luaL_error(L, "Invalid property '%s'", name.c_str());

    // The filter is the last argument, wherever that falls, if it is a string that does not read
    // as a number; "12" is still a coordinate. At least three arguments are needed, so that the
    // value in second place is not mistaken for it. 0 means no filter.
    int filter = 0;
    if (n >= 3 && lua_type(L, n) == LUA_TSTRING && !lua_isnumber(L, n))
    {
        const char *element = lua_tostring(L, n);
        filter = sim.ParticleTypeByName(element);
        if (filter < 0)
            return luaL_error(L, "Unrecognised element '%s'", element);
    }

    // Only one of the two is filled; the format decides later which of them is used. Apart from
    // "type", a property given a non-numeric string has it looked up as an element name.
    int intValue = 0;
    float floatValue = 0;
    if (lua_isnumber(L, 2) && format == CommandInterface::ValueFormatFloat)
        floatValue = float(luaL_optnumber(L, 2, 0));
    else if (lua_isnumber(L, 2) || name == "type")
        intValue = LuaLegacy::OptInt(L, 2, 0);
    else
    {
        const char *element = luaL_checkstring(L, 2);
        intValue = sim.ParticleTypeByName(element);
        if (intValue < 0)
            return luaL_error(L, "Unrecognised element '%s'", element);
    }
    // Tested once here, so the loop over all particles need not check the new type for each one.
    if (name == "type" && !EnabledElement(sim, intValue))
        return luaL_error(L, "Unrecognised element number '%d'", intValue);
    if (!PositionValueInField(name, floatValue))
        return luaL_error(L, "Invalid position");

    // An element-format property is changed through ChangePartType, which is given the particle's
    // position too; the others are written by offset. Both ways take the values checked above.
    auto write = [&](int i, int x, int y) {
        if (format == CommandInterface::ValueFormatElement)
            sim.ChangePartType(i, x, y, intValue);
        else
            context.SetParticleProperty(i, offset, format, intValue, floatValue);
    };
    // Type 0 marks an empty slot, which does not match whatever the filter is.
    auto matches = [&](int i) { return sim.parts[i].type && (!filter || sim.parts[i].type == filter); };

    // The rectangle is half open: x2 and y2 are the first column and row outside it. The defaults
    // cover the whole field.
    long long x1 = 0, y1 = 0, x2 = XRES, y2 = YRES;
    // Up to five arguments with a number in third place mean a single particle: ("temp", 300, 50,
    // 60, "dust") addresses the dust at (50, 60). A filter in third place is not a number, so
    // ("temp", 300, "dust") goes on to the scan of the whole field.
    if (n <= 5 && lua_isnumber(L, 3))
    {
        long long index = Abs(LuaScript::CheckInt(L, 3));
        if (lua_isnumber(L, 4))
        {
            const long long x = index, y = Abs(LuaScript::CheckInt(L, 4));
            if (x >= XRES || y >= YRES)
                return luaL_error(L, "Coordinates out of range (%d,%d)", int(x), int(y));
            // An entry packs the particle's type and index, read by TYP and ID. The photon map is
            // tried when the first map is empty here or holds a type the filter rejects, so a
            // filter can still find a photon sharing the pixel with something else.
            int r = sim.pmap[y][x];
            if (!r || (filter && TYP(r) != filter))
                r = sim.photons[y][x];
            // Finding nothing is no error here, unlike in GetProperty.
            if (!r || (filter && TYP(r) != filter))
                return 0;
            index = ID(r);
        }
        else if (index >= MAX_PARTICLES)
            return luaL_error(L, "Invalid particle ID '%d'", int(index));
        // An index given directly has not been looked at yet: its slot may be empty or hold
        // another element.
        if (!matches(int(index)))
            return 0;
        const Particle &part = sim.parts[index];
        write(int(index), int(part.x), int(part.y));
        return 0;
    }
    // Six arguments or more carry a rectangle. Its corner must lie on the field, but its size is
    // cut at the edges: x 10 with width 5 covers columns 10 to 14. The sums are made in long long,
    // so a huge width cannot overflow.
    if (n > 5)
    {
        x1 = Abs(LuaScript::CheckInt(L, 3));
        y1 = Abs(LuaScript::CheckInt(L, 4));
        const long long w = Abs(LuaScript::CheckInt(L, 5)), h = Abs(LuaScript::CheckInt(L, 6));
        if (x1 >= XRES || y1 >= YRES)
            return luaL_error(L, "Coordinates out of range (%d,%d)", int(x1), int(y1));
        x2 = std::min(x1 + w, (long long)XRES);
        y2 = std::min(y1 + h, (long long)YRES);
    }
    // The particle array is scanned instead of the position maps because a map has one entry for a
    // pixel, and particles stacked there would be missed.
    for (int i = 0; i < MAX_PARTICLES; i++)
    {
        if (!matches(i))
            continue;
        // Positions are rounded to the nearest pixel, so a particle at 9.6 counts as column 10.
        const int x = int(sim.parts[i].x + 0.5f), y = int(sim.parts[i].y + 0.5f);
        if (x >= x1 && x < x2 && y >= y1 && y < y2)
            write(i, x, y);
    }
    return 0;
}

// Reads by index with one number and by pixel with two. Asking for "type" where there is no
// particle gives 0, so scripts can test for emptiness with it; other properties raise an error
// there.
int GetProperty(lua_State *L)
{
    LuaScriptInterface &context = LuaLegacy::Context(L);
    Simulation &sim = *context.Sim();
    const ByteString name = OptBytes(L, 1, "");
    const int a = LuaLegacy::OptInt(L, 2, 0), b = LuaLegacy::OptInt(L, 3, -1);
    int index = a;
    // A second number of -1 counts as absent. Any other value outside the rows ends in the error
    // below.
    if (b >= 0 && b < YRES)
    {
        // As unsigned, a negative column becomes a huge one, so a single comparison covers both
        // ends. Signs are not dropped here as they are in Create.
        if (unsigned(a) >= unsigned(XRES))
            return luaL_error(L, "Coordinates out of range (%d,%d)", a, b);
        int r = sim.pmap[b][a];
        if (!r)
            r = sim.photons[b][a];
        if (!r)
        {
            if (name == "type")
                return lua_pushinteger(L, 0), 1;
            return luaL_error(L, "Particle does not exist");
        }
        index = ID(r);
    }
    else if (b != -1)
        return luaL_error(L, "Coordinates out of range (%d,%d)", a, b);
    if (unsigned(index) >= unsigned(MAX_PARTICLES))
        return luaL_error(L, "Invalid particle ID '%d'", index);
    const Particle &part = sim.parts[index];
    // The slot can be empty when the index came straight from the script.
    if (!part.type)
    {
        if (name == "type")
            return lua_pushinteger(L, 0), 1;
        return luaL_error(L, "Particle does not exist");
    }
    int format = 0;
    const int offset = context.GetPropertyOffset(name, format);
    if (offset < 0)
    {
        // "id" is answered only after the property lookup has failed, since the value is the
        // slot's index and is not stored in the particle.
        if (name == "id")
            return LuaScript::PushInt(L, index), 1;
        return luaL_error(L, "Invalid property");
    }
    PushFormatted(L, format, part, offset);
    return 1;
}

int GetNumOfParts(lua_State *L)
{
    LuaScript::PushInt(L, Sim(L).particleCount);
    return 1;
}

// Rewinds the walk that next_getPartIndex advances and getPartIndex reads. A script state has one
// walk, so a second one started inside a loop disturbs the first.
int StartGetPartIndex(lua_State *L)
{
    State(L).walk = -1;
    return 0;
}

// Goes on from the slot after the last one found and skips empty slots. With live particles at 2
// and 7, three calls give true, true and false, with the position at 2, 7 and then -1. After the
// false, the next call starts again from the beginning.
int NextGetPartIndex(lua_State *L)
{
    LegacyState &state = State(L);
    const Simulation &sim = Sim(L);
    for (int i = state.walk + 1; i < MAX_PARTICLES; i++)
        if (sim.parts[i].type)
        {
            state.walk = i;
            lua_pushboolean(L, 1);
            return 1;
        }
    state.walk = -1;
    lua_pushboolean(L, 0);
    return 1;
}

// Gives -1 before the first step and after the walk has run out.
int GetPartIndex(lua_State *L)
{
    LuaScript::PushInt(L, State(L).walk);
    return 1;
}

// --- cell maps ---

struct CellRect
{
    // In cells, not pixels, with x2 and y2 one past the last column and row.
    int x1, y1, x2, y2;
};

// Reads arguments 1 to 4 for the cell map functions. A corner beyond the map is pulled back to the
// last column or row, so x1 and y1 are valid indices even when the rectangle is empty. An absent
// size reaches to the far edge: x 10 with width 5 gives columns 10 to 14, and without a width
// everything from 10 on.
CellRect ReadCellRect(lua_State *L)
{
    const long long x = std::min(Abs(LuaLegacy::OptInt(L, 1, 0)), (long long)CELL_COLUMNS - 1);
    const long long y = std::min(Abs(LuaLegacy::OptInt(L, 2, 0)), (long long)CELL_ROWS - 1);
    const long long w = Abs(LuaLegacy::OptInt(L, 3, CELL_COLUMNS)), h = Abs(LuaLegacy::OptInt(L, 4, CELL_ROWS));
    return {int(x), int(y), int(std::min(x + w, (long long)CELL_COLUMNS)), int(std::min(y + h, (long long)CELL_ROWS))};
}

// A rectangle of zero width or height calls the function for no cell.
template<class F>
void ForCells(const CellRect &rect, F &&f)
{
    for (int y = rect.y1; y < rect.y2; y++)
        for (int x = rect.x1; x < rect.x2; x++)
            f(x, y);
}

int SetPressure(lua_State *L)
{
    Simulation &sim = Sim(L);
    const CellRect rect = ReadCellRect(L);
    // The value is read as an integer before it becomes a float, and 0 stands in when it is
    // absent, so set_pressure() with no arguments clears the whole map.
    const float value = float(std::clamp(LuaLegacy::OptInt(L, 5, 0), -256, 256));
    ForCells(rect, [&](int x, int y) { sim.pressure[y][x] = value; });
    return 0;
}

int SetGravity(lua_State *L)
{
    Simulation &sim = Sim(L);
    const CellRect rect = ReadCellRect(L);
    const float value = float(std::clamp(LuaLegacy::OptInt(L, 5, 0), -256, 256));
    // The gravity map can be null, and the call then changes nothing. It is one flat array, row
    // after row, so the index is computed by hand.
    if (sim.gravMap)
        ForCells(rect, [&](int x, int y) { sim.gravMap[y * CELL_COLUMNS + x] = value; });
    return 0;
}

int ResetGravityField(lua_State *L)
{
    Simulation &sim = Sim(L);
    const CellRect rect = ReadCellRect(L);
    // Each grid is tested by itself, so a missing one does not keep the others from being cleared.
    for (float *grid : {sim.gravityX, sim.gravityY, sim.gravityMagnitude})
        if (grid)
            ForCells(rect, [&](int x, int y) { grid[y * CELL_COLUMNS + x] = 0; });
    return 0;
}

int ResetVelocity(lua_State *L)
{
    Simulation &sim = Sim(L);
    ForCells(ReadCellRect(L), [&](int x, int y) { sim.velocityX[y][x] = sim.velocityY[y][x] = 0; });
    return 0;
}

int ResetSpark(lua_State *L)
{
    // The controller may be absent, and the request is then dropped without an error. Other
    // functions below follow the same rule.
    if (GameController *controller = LuaLegacy::Context(L).Controller())
        controller->ResetSpark();
    return 0;
}

// The value is the last argument, whatever the count. Exactly five arguments fill a rectangle: (3,
// 4, 2, 2, 8) writes 8 to four cells. Any other count writes one cell, so (3, 4, 8) sets only
// column 3, row 4.
int SetCellMap(lua_State *L, unsigned char (*map)[CELL_COLUMNS], bool wall)
{
    const int n = lua_gettop(L);
    const CellRect rect = ReadCellRect(L);
    const int value = n ? LuaLegacy::OptInt(L, n, 0) : 0;
    // Negative numbers turn huge as unsigned, so this admits walls 0 to 18 and nothing else.
    if (wall && unsigned(value) > 18)
        return luaL_error(L, "Unrecognised wall number %d", value);
    // The maps store bytes. Without the wall check a larger value keeps its low eight bits: 300 is
    // stored as 44.
    const auto stored = static_cast<unsigned char>(value & 0xFF);
    if (n == 5)
        ForCells(rect, [&](int x, int y) { map[y][x] = stored; });
    else
        map[rect.y1][rect.x1] = stored;
    return 0;
}

int SetWallmap(lua_State *L)
{
    return SetCellMap(L, Sim(L).wallMap, true);
}

int SetElecmap(lua_State *L)
{
    return SetCellMap(L, Sim(L).elecMap, false);
}

// A cell beyond the map raises an error, where the setter would move to the nearest edge.
int GetCellMap(lua_State *L, unsigned char (*map)[CELL_COLUMNS])
{
    const long long x = Abs(LuaLegacy::OptInt(L, 1, 0)), y = Abs(LuaLegacy::OptInt(L, 2, 0));
    if (x >= CELL_COLUMNS || y >= CELL_ROWS)
        return luaL_error(L, "Out of range");
    lua_pushinteger(L, map[y][x]);
    return 1;
}

int GetWallmap(lua_State *L)
{
    return GetCellMap(L, Sim(L).wallMap);
}

int GetElecmap(lua_State *L)
{
    return GetCellMap(L, Sim(L).elecMap);
}

// --- modes and the game screen ---

bool Getter(lua_State *L)
{
    // The mode functions read when called with no arguments and set otherwise. An explicit nil
    // counts as an argument, so it takes the setting path.
    return lua_gettop(L) == 0;
}

// Scripts get the numbers 1 and 0, not booleans. Lua treats 0 as true, so they must compare the
// result and not just test it.
int PushFlag(lua_State *L, bool value)
{
    lua_pushinteger(L, value ? 1 : 0);
    return 1;
}

int SetPause(lua_State *L)
{
    GameModel &model = *LuaLegacy::Context(L).Model();
    if (Getter(L))
        return PushFlag(L, model.GetPaused());
    model.SetPaused(LuaScript::CheckInt(L, 1) != 0);
    return 0;
}

int TogglePause(lua_State *L)
{
    GameModel &model = *LuaLegacy::Context(L).Model();
    model.SetPaused(!model.GetPaused());
    // The state is read back from the model, so the script sees what really holds after the
    // change.
    return PushFlag(L, model.GetPaused());
}

// There is no reading form: each call flips the mode and returns the new state as 1 or 0.
int Watertest(lua_State *L)
{
    Simulation &sim = Sim(L);
    const int on = sim.Modes().waterEqualisation ? 0 : 1;
    sim.SetMode(&FieldModes::waterEqualisation, on);
    lua_pushinteger(L, on);
    return 1;
}

int NewtonianGravity(lua_State *L)
{
    LuaScriptInterface &context = LuaLegacy::Context(L);
    Simulation &sim = *context.Sim();
    if (Getter(L))
        return PushFlag(L, sim.Modes().newtonianGravity);
    // A copy of all modes is changed in one field and written back whole, since the restart choice
    // is passed along with SetModes.
    FieldModes modes = sim.Modes();
    modes.newtonianGravity = LuaScript::CheckInt(L, 1) != 0;
    sim.SetModes(modes, GravityRestart::Always);
    context.Model()->UpdateQuickOptions();
    return 0;
}

int AmbientHeat(lua_State *L)
{
    LuaScriptInterface &context = LuaLegacy::Context(L);
    // The mode's own value is pushed here, without being reduced to 0 or 1.
    if (Getter(L))
        return lua_pushinteger(L, context.Sim()->Modes().ambientHeat), 1;
    context.Sim()->SetMode(&FieldModes::ambientHeat, LuaScript::CheckInt(L, 1) != 0);
    context.Model()->UpdateQuickOptions();
    return 0;
}

// The stored mode is the opposite of what the script names, so reading and writing both invert it:
// heat(1) stores 0 and heat() then gives 1, while heat(2) stores 1 and heat() gives 0.
int Heat(lua_State *L)
{
    Simulation &sim = Sim(L);
    if (Getter(L))
        return PushFlag(L, !sim.Modes().legacyHeat);
    // 1 switches heat simulation on; any other value switches it off.
    sim.SetMode(&FieldModes::legacyHeat, LuaScript::CheckInt(L, 1) == 1 ? 0 : 1);
    return 0;
}

int DecorationsEnable(lua_State *L)
{
    GameModel &model = *LuaLegacy::Context(L).Model();
    if (Getter(L))
        return PushFlag(L, model.GetDecoration());
    model.SetDecoration(LuaScript::CheckInt(L, 1) != 0);
    model.UpdateQuickOptions();
    return 0;
}

int Hud(lua_State *L)
{
    GameController *controller = LuaLegacy::Context(L).Controller();
    if (Getter(L))
        return PushFlag(L, controller && controller->GetHudEnable());
    // The argument is read before the controller is tested, so it is checked even when there is
    // nothing to switch.
    const bool on = LuaScript::CheckInt(L, 1) != 0;
    if (controller)
        controller->SetHudEnable(on);
    return 0;
}

int ActiveMenu(lua_State *L)
{
    LuaScriptInterface &context = LuaLegacy::Context(L);
    if (Getter(L))
        return LuaScript::PushInt(L, context.Model()->GetActiveMenu()), 1;
    const int menu = LuaScript::CheckInt(L, 1);
    if (unsigned(menu) > 15)
        return luaL_error(L, "Invalid menu");
    // With a controller the change goes through it; the model is set directly only when there is
    // none.
    if (context.Controller())
        context.Controller()->SetActiveMenu(menu);
    else
        context.Model()->SetActiveMenu(menu);
    return 0;
}

int SetConsole(lua_State *L)
{
    GameController *controller = LuaLegacy::Context(L).Controller();
    if (Getter(L))
    {
        // The console counts as shown whenever the game view is not the current window, so another
        // window in front also gives 1, as does having no controller.
        const bool inFront =
            controller && ui::Engine::Instance().GetWindow() == static_cast<ui::Window *>(controller->GetView());
        return PushFlag(L, !inFront);
    }
    const bool show = LuaScript::CheckInt(L, 1) != 0;
    if (!controller)
        return 0;
    if (show)
        controller->ShowConsole();
    else
        controller->HideConsole();
    return 0;
}

int SetShortcuts(lua_State *L)
{
    LuaScriptInterface &context = LuaLegacy::Context(L);
    if (Getter(L))
        return PushFlag(L, context.shortcuts);
    context.shortcuts = LuaScript::CheckInt(L, 1) != 0;
    return 0;
}

int Setdebug(lua_State *L)
{
    const int mask = LuaLegacy::OptInt(L, 1, 0);
    if (GameController *controller = LuaLegacy::Context(L).Controller())
        controller->SetDebugFlags(unsigned(mask));
    return 0;
}

// Unlike the mode functions this one deals in booleans, both for the result and for the second
// argument. A number up to 15 with no section behind it reads as false, and setting it has no
// effect on the sections.
int MenuEnabled(lua_State *L)
{
    LuaScriptInterface &context = LuaLegacy::Context(L);
    const int menu = LuaScript::CheckInt(L, 1);
    if (unsigned(menu) > 15)
        return luaL_error(L, "Invalid menu");
    std::vector<MenuSectionEntry> &sections = context.Sim()->menuSections;
    if (lua_gettop(L) < 2)
    {
        lua_pushboolean(L, size_t(menu) < sections.size() && sections[size_t(menu)].visible);
        return 1;
    }
    luaL_checktype(L, 2, LUA_TBOOLEAN);
    if (size_t(menu) < sections.size())
        sections[size_t(menu)].visible = lua_toboolean(L, 2);
    // The model's menus are rebuilt after the flag is written, so that they are made from the new
    // value.
    context.Model()->BuildMenus();
    return 0;
}

int NumMenus(lua_State *L)
{
    LuaScriptInterface &context = LuaLegacy::Context(L);
    bool onlyVisible = true;
    // lua_isnone is true only for a missing argument, so num_menus() counts visible menus, while
    // num_menus(nil) fails the type check.
    if (!lua_isnone(L, 1))
    {
        luaL_checktype(L, 1, LUA_TBOOLEAN);
        onlyVisible = lua_toboolean(L, 1);
    }
    if (context.Controller())
        return LuaScript::PushInt(L, context.Controller()->GetNumMenus(onlyVisible)), 1;
    const std::vector<Menu *> menus = context.Model()->GetMenuList();
    LuaScript::PushInt(L, onlyVisible ? std::count_if(menus.begin(), menus.end(), [](Menu *m) { return m->GetVisible(); })
                                      : (long long)menus.size());
    return 1;
}

int DisplayMode(lua_State *L)
{
    const int mode = LuaLegacy::OptInt(L, 1, 3);
    if (mode != 10 && (mode < -1 || mode > 9))
        return luaL_error(L, "Invalid display mode");
    // Script modes are one below the preset numbers: -1 loads preset 0, the default 3 loads 4 and
    // 9 loads 10. Mode 10 would land past that, so it is sent to preset 0, the same as -1.
    if (GameController *controller = LuaLegacy::Context(L).Controller())
        controller->LoadRenderPreset(mode == 10 ? 0 : mode + 1);
    return 0;
}

// Scripts pass the intensity first and the size second, the reverse of the order BuildFireKernel
// takes them in.
int Setfire(lua_State *L)
{
    const float intensity = float(luaL_optnumber(L, 1, 1.0));
    const int size = LuaLegacy::OptInt(L, 2, 4);
    if (Renderer *ren = LuaLegacy::Context(L).Ren())
        ren->BuildFireKernel(size, intensity);
    return 0;
}

int GetName(lua_State *L)
{
    const User user = LuaLegacy::Context(L).Model()->GetUser();
    // A user whose ID is 0 gives an empty string, whatever the name field holds.
    LuaScript::PushString(L, user.ID ? user.Username : ByteString());
    return 1;
}

// --- the table's own keys ---

int SelectionOfKey(const char *key)
{
    // The position in this list is the selection number used for selectedTools and SetActiveTool,
    // so the order must not change: "selectedr" is 1.
    static const char *const keys[] = {"selectedl", "selectedr", "selecteda", "selectedreplace"};
    for (int i = 0; i < 4; i++)
        if (!std::strcmp(key, keys[i]))
            return i;
    return -1;
}

// Lua calls this only for keys the table does not hold itself, so functions and plain fields are
// found without it. The computed keys must therefore never be stored in the table, or the stored
// value would hide the live one.
int LegacyTableIndex(lua_State *L)
{
    LuaScriptInterface &context = LuaLegacy::Context(L);
    const char *key = luaL_checkstring(L, 2);
    const int selection = SelectionOfKey(key);
    if (selection >= 0)
        return LuaScript::PushString(L, context.selectedTools[size_t(selection)]), 1;
    Brush *brush = context.Model()->GetBrush();
    if (!std::strcmp(key, "brushx") || !std::strcmp(key, "brushy"))
    {
        const BrushPoint radius = brush ? brush->GetRadius() : BrushPoint {};
        // Both names are six letters long and differ only in the last, which is key[5].
        lua_pushinteger(L, key[5] == 'x' ? radius.x : radius.y);
        return 1;
    }
    if (!std::strcmp(key, "brushID"))
        return lua_pushinteger(L, context.Model()->GetBrushID()), 1;
    // luaL_checkstring has turned a numeric key into a string in its stack slot. The raw lookup
    // finds what LegacyTableNewIndex stored under that string: after sbx[1] = 5, reading sbx[1]
    // looks up "1". A raw read also avoids calling this handler again.
    lua_pushvalue(L, 2);
    lua_rawget(L, 1);
    return 1;
}

// Called only for keys not yet in the table; overwriting an existing function or field bypasses
// it. Each computed key returns before the raw store at the end, which keeps it out of the table.
int LegacyTableNewIndex(lua_State *L)
{
    LuaScriptInterface &context = LuaLegacy::Context(L);
    const char *key = luaL_checkstring(L, 2);
    const int selection = SelectionOfKey(key);
    if (selection >= 0)
    {
        const char *identifier = luaL_checkstring(L, 3);
        Tool *tool = context.Model()->GetToolFromIdentifier(identifier);
        if (!tool)
            return luaL_error(L, "Invalid tool identifier: %s", identifier);
        if (context.Controller())
            context.Controller()->SetActiveTool(selection, tool);
        else
            context.Model()->SetActiveTool(selection, tool);
        return 0;
    }
    if (!std::strcmp(key, "brushx") || !std::strcmp(key, "brushy"))
    {
        const int value = LuaScript::CheckInt(L, 3);
        if (value < 0 || value > MaxBrushRadius)
            return luaL_error(L, "Invalid brush size");
        Brush *brush = context.Model()->GetBrush();
        if (!brush)
            return 0;
        const BrushPoint radius = brush->GetRadius();
        // The other axis keeps its radius: with a brush of 5 by 7, setting brushx to 9 gives 9 by
        // 7.
        const ui::Point size = key[5] == 'x' ? ui::Point(value, radius.y) : ui::Point(radius.x, value);
        if (context.Controller())
            context.Controller()->SetBrushSize(size);
        else
            brush->SetRadius(BrushPoint {size.x, size.y});
        return 0;
    }
    if (!std::strcmp(key, "brushID"))
    {
        context.Model()->SetBrushID(unsigned(LuaScript::CheckInt(L, 3)));
        return 0;
    }
    // The stack still holds table, key and value as Lua passed them, which is the layout
    // lua_rawset needs. An ordinary store would come back to this handler.
    lua_rawset(L, 1);
    return 0;
}

// --- proxies ---

int PartsIndex(lua_State *L)
{
    const int index = LuaLegacy::OptInt(L, 2, 0);
    if (unsigned(index) >= unsigned(MAX_PARTICLES))
        return luaL_error(L, "array index out of bounds");
    // No object is made for the particle: the index is remembered and the one shared proxy
    // returned. After a = sbx.parts[1] and b = sbx.parts[2], both a and b address particle 2, so a
    // script should use the result before indexing again.
    State(L).cursor = index;
    lua_getfield(L, LUA_REGISTRYINDEX, proxyKey);
    return 1;
}

// Refusing every store keeps the parts table empty, and only keys absent from it reach PartsIndex.
int PartsNewIndex(lua_State *L)
{
    return luaL_error(L, "table readonly");
}

// The particle is whatever the cursor points at when the field is read. Whether it is alive is not
// tested, so an empty slot's fields can be read here, while GetProperty and ParticleNewIndex
// refuse it.
int ParticleIndex(lua_State *L)
{
    LuaScriptInterface &context = LuaLegacy::Context(L);
    const ByteString name = OptBytes(L, 2, "");
    int format = 0;
    const int offset = context.GetPropertyOffset(name, format);
    const int cursor = State(L).cursor;
    if (unsigned(cursor) >= unsigned(MAX_PARTICLES))
        return luaL_error(L, "Out of range");
    if (offset < 0)
    {
        if (name == "id")
            return LuaScript::PushInt(L, cursor), 1;
        return luaL_error(L, "Invalid property");
    }
    PushFormatted(L, format, context.Sim()->parts[cursor], offset);
    return 1;
}

int ParticleNewIndex(lua_State *L)
{
    LuaScriptInterface &context = LuaLegacy::Context(L);
    Simulation &sim = *context.Sim();
    const ByteString name = OptBytes(L, 2, "");
    int format = 0;
    const int offset = context.GetPropertyOffset(name, format);
    const int cursor = State(L).cursor;
    if (unsigned(cursor) >= unsigned(MAX_PARTICLES))
        return luaL_error(L, "Out of range");
    if (!sim.parts[cursor].type)
        return luaL_error(L, "Dead particle");
    if (offset < 0)
        return luaL_error(L, "Invalid property");
    // The format selects which of the two is read from the script; the other stays 0.
    const float floatValue = format == CommandInterface::ValueFormatFloat ? float(luaL_optnumber(L, 3, 0)) : 0.0f;
    const int intValue = format == CommandInterface::ValueFormatFloat ? 0 : LuaLegacy::OptInt(L, 3, 0);
    // The one place that refuses a type that is no enabled element and a position off the field.
    const String refusal = context.SetParticleProperty(cursor, offset, format, intValue, floatValue);
    // The message is passed as an argument to "%s", so a percent sign in it is not taken for a
    // format.
    if (!refusal.empty())
        return luaL_error(L, "%s", refusal.ToUtf8().c_str());
    return 0;
}

// The property field of the element a proxy stands for; raises the proxy errors.
template<bool Transition>
void *ProxyField(lua_State *L, int &fieldType)
{
    const auto &map = Transition ? LuaElements::LegacyTransitionProperties() : LuaElements::LegacyElementProperties();
    // A key that is not a string counts as an unknown property. Testing the type first keeps
    // lua_tostring from converting a number in place.
    const char *key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : nullptr;
    const auto found = key ? map.find(key) : map.end();
    if (found == map.end())
    {
        // luaL_error does not return, so callers never receive the null that follows it.
        luaL_error(L, "Invalid property");
        return nullptr;
    }
    // The element number is an ordinary field of the proxy table, under the name
    // BuildElementProxies was given. A script can overwrite it without reaching the handlers,
    // which is why it is range-checked before it indexes the elements.
    lua_getfield(L, 1, Transition ? "value" : "id");
    const int id = int(lua_tointeger(L, -1));
    lua_pop(L, 1);
    if (unsigned(id) >= unsigned(PT_NUM))
    {
        luaL_error(L, "Invalid index");
        return nullptr;
    }
    fieldType = found->second.type;
    // Points into the simulation's live element record, so a write through it takes effect there
    // directly.
    return reinterpret_cast<char *>(&Sim(L).elements[id]) + found->second.offset;
}

template<bool Transition>
int ElementProxyIndex(lua_State *L)
{
    int type = 0;
    void *field = ProxyField<Transition>(L, type);
    PushFieldValue(L, type, field);
    return 1;
}

template<bool Transition>
int ElementProxyNewIndex(lua_State *L)
{
    LuaScriptInterface &context = LuaLegacy::Context(L);
    int type = 0;
    void *field = ProxyField<Transition>(L, type);
    // The record must hold the new value before the calls below renew what is derived from it.
    ReadFieldValue(L, type, field, 3);
    // Transitions and heat properties feed the particle pass's tables, which may be mid-pass now.
    context.Sim()->ElementRecordsChanged();
    if (!Transition)
    {
        // A changed colour, menu flag or physical property shows at once.
        context.Model()->BuildMenus();
        context.Sim()->BuildCanMoveTable();
        context.ElementFunctions().ClearGraphicsCache(-1);
    }
    return 0;
}

// Expects the target table on top of the stack and leaves it there; the new metatable is popped
// when it is attached.
void SetMetatable(lua_State *L, lua_CFunction index, lua_CFunction newIndex)
{
    lua_newtable(L);
    lua_pushcfunction(L, index);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, newIndex);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, -2);
}

// One proxy per element id under its lower-case name; ids without an element share the empty name. A
// name two elements share (GASEOUS is named GAS) stays with the first enabled one, as its identifier
// key does in the elements table.
void BuildElementProxies(lua_State *L, const char *tableName, const char *idField, lua_CFunction index,
    lua_CFunction newIndex)
{
    const Simulation &sim = Sim(L);
    // Two tables are pushed: the one that will hold the proxies, at meta - 1, and a single
    // metatable shared by all of them, at meta. The table receiving the result must lie just
    // below.
    lua_newtable(L);
    lua_newtable(L);
    lua_pushcfunction(L, index);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, newIndex);
    lua_setfield(L, -2, "__newindex");
    const int meta = lua_gettop(L);
    std::set<ByteString> taken;
    // Element 0 gets no proxy.
    for (int id = 1; id < PT_NUM; id++)
    {
        ByteString key = sim.elements[id].Name;
        // The unsigned char parameter matters: tolower is undefined for negative values, which a
        // plain char can hold.
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        // Only enabled elements claim a name. If 5 is disabled and 9 and 12 are enabled, all with
        // one name, 5 is stored first, 9 replaces it and claims the name, and 12 is skipped.
        if (taken.count(key))
            continue;
        if (sim.elements[id].Enabled)
            taken.insert(key);
        lua_newtable(L);
        lua_pushinteger(L, id);
        lua_setfield(L, -2, idField);
        // A copy is pushed because lua_setmetatable pops what it attaches, and the shared
        // metatable is needed for the next element.
        lua_pushvalue(L, meta);
        lua_setmetatable(L, -2);
        lua_setfield(L, meta - 1, key.c_str());
    }
    // Dropping the metatable leaves the proxies on top, with the receiving table right below as
    // the next call expects.
    lua_pop(L, 1);
    lua_setfield(L, -2, tableName);
}

// The null pair at the end tells luaL_register where the list stops. A function added here goes
// through Protected like the others.
const luaL_Reg legacyFunctions[] = {
    {"test", LuaScript::Protected<Test>},
    {"drawtext", LuaScript::Protected<LuaLegacy::Drawtext>},
    {"create", LuaScript::Protected<Create>},
    {"set_pause", LuaScript::Protected<SetPause>},
    {"toggle_pause", LuaScript::Protected<TogglePause>},
    {"set_console", LuaScript::Protected<SetConsole>},
    {"log", LuaScript::Protected<LuaLegacy::Log>},
    {"set_pressure", LuaScript::Protected<SetPressure>},
    {"set_gravity", LuaScript::Protected<SetGravity>},
    {"reset_gravity_field", LuaScript::Protected<ResetGravityField>},
    {"reset_velocity", LuaScript::Protected<ResetVelocity>},
    {"reset_spark", LuaScript::Protected<ResetSpark>},
    {"set_property", LuaScript::Protected<SetProperty>},
    {"get_property", LuaScript::Protected<GetProperty>},
    {"set_wallmap", LuaScript::Protected<SetWallmap>},
    {"get_wallmap", LuaScript::Protected<GetWallmap>},
    {"set_elecmap", LuaScript::Protected<SetElecmap>},
    {"get_elecmap", LuaScript::Protected<GetElecmap>},
    {"drawpixel", LuaScript::Protected<LuaLegacy::Drawpixel>},
    {"drawrect", LuaScript::Protected<LuaLegacy::Drawrect>},
    {"fillrect", LuaScript::Protected<LuaLegacy::Fillrect>},
    {"drawline", LuaScript::Protected<LuaLegacy::Drawline>},
    {"textwidth", LuaScript::Protected<LuaLegacy::Textwidth>},
    {"get_name", LuaScript::Protected<GetName>},
    {"set_shortcuts", LuaScript::Protected<SetShortcuts>},
    {"delete", LuaScript::Protected<Delete>},
    {"input", LuaScript::Protected<LuaLegacy::Input>},
    {"message_box", LuaScript::Protected<LuaLegacy::MessageBox>},
    {"confirm", LuaScript::Protected<LuaLegacy::Confirm>},
    {"get_numOfParts", LuaScript::Protected<GetNumOfParts>},
    {"start_getPartIndex", LuaScript::Protected<StartGetPartIndex>},
    {"next_getPartIndex", LuaScript::Protected<NextGetPartIndex>},
    {"getPartIndex", LuaScript::Protected<GetPartIndex>},
    {"hud", LuaScript::Protected<Hud>},
    {"newtonian_gravity", LuaScript::Protected<NewtonianGravity>},
    {"ambient_heat", LuaScript::Protected<AmbientHeat>},
    {"active_menu", LuaScript::Protected<ActiveMenu>},
    {"menu_enabled", LuaScript::Protected<MenuEnabled>},
    {"num_menus", LuaScript::Protected<NumMenus>},
    {"decorations_enable", LuaScript::Protected<DecorationsEnable>},
    {"display_mode", LuaScript::Protected<DisplayMode>},
    {"throw_error", LuaScript::Protected<LuaLegacy::ThrowError>},
    {"heat", LuaScript::Protected<Heat>},
    {"setfire", LuaScript::Protected<Setfire>},
    {"setdebug", LuaScript::Protected<Setdebug>},
    {"setfpscap", LuaScript::Protected<LuaLegacy::Setfpscap>},
    {"getscript", LuaScript::Protected<LuaLegacy::Getscript>},
    {"setwindowsize", LuaScript::Protected<LuaLegacy::Setwindowsize>},
    {"watertest", LuaScript::Protected<Watertest>},
    {"screenshot", LuaScript::Protected<LuaLegacy::Screenshot>},
    {"record", LuaScript::Protected<LuaLegacy::Record>},
    {nullptr, nullptr},
};
}

LuaScriptInterface &LuaLegacy::Context(lua_State *L)
{
    return *LuaScriptInterface::FromState(L);
}

// The platform table must be open already for the clipboard functions to be found, and the
// elements must have their names, because the proxy keys are taken from them once, here. The sbx
// table is left on the stack.
void LuaLegacy::Open(lua_State *L)
{
    // Lua owns this memory and frees it without running a destructor. That suits a record of two
    // ints; a member that needs destroying would require a __gc metamethod.
    new (lua_newuserdata(L, sizeof(LegacyState))) LegacyState();
    lua_setfield(L, LUA_REGISTRYINDEX, stateKey);

    lua_newtable(L);
    luaL_register(L, nullptr, legacyFunctions);
    // lua_setglobal pops its value, so a copy is given away and the table stays on top for the
    // fields still to come.
    lua_pushvalue(L, -1);
    lua_setglobal(L, "sbx");
    // Script output goes where sbx.log sends it: the same function. The clipboard functions are the
    // platform table's own.
    lua_getfield(L, -1, "log");
    lua_setglobal(L, "print");
    lua_getglobal(L, "platform");
    // Without this test, indexing a missing platform table would raise an error; as it is, the two
    // clipboard names are simply left out.
    if (lua_istable(L, -1))
    {
        lua_getfield(L, -1, "clipboardCopy");
        // At this point the function is on top, platform below it and sbx third, hence -3.
        lua_setfield(L, -3, "get_clipboard");
        lua_getfield(L, -1, "clipboardPaste");
        lua_setfield(L, -3, "set_clipboard");
    }
    lua_pop(L, 1);
    lua_pushinteger(L, 0);
    lua_setfield(L, -2, "mousex");
    lua_pushinteger(L, 0);
    lua_setfield(L, -2, "mousey");

    lua_newtable(L);
    const std::pair<const char *, int> version[] = {{"major", 93}, {"minor", 3}, {"build", 340}, {"snapshot", 1}, {"modid", 5}};
    for (const auto &[key, value] : version)
    {
        lua_pushinteger(L, value);
        lua_setfield(L, -2, key);
    }
    lua_setfield(L, -2, "version");

    // This table gets no entries of its own, only the metatable that answers for it.
    lua_newtable(L);
    SetMetatable(L, LuaScript::Protected<PartsIndex>, PartsNewIndex);
    lua_setfield(L, -2, "parts");

    lua_newtable(L);
    SetMetatable(L, LuaScript::Protected<ParticleIndex>, LuaScript::Protected<ParticleNewIndex>);
    // Kept in the registry and not in sbx: scripts get it by indexing parts, which sets the cursor
    // first.
    lua_setfield(L, LUA_REGISTRYINDEX, proxyKey);

    // Both tables cover the same elements. The field name given here must be the one ProxyField
    // reads: "id" for properties, "value" for transitions.
    BuildElementProxies(L, "el", "id", LuaScript::Protected<ElementProxyIndex<false>>, LuaScript::Protected<ElementProxyNewIndex<false>>);
    BuildElementProxies(L, "eltransition", "value", LuaScript::Protected<ElementProxyIndex<true>>, LuaScript::Protected<ElementProxyNewIndex<true>>);

    // Attached last, so the stores above go straight into the table and do not pass through
    // LegacyTableNewIndex.
    SetMetatable(L, LuaScript::Protected<LegacyTableIndex>, LuaScript::Protected<LegacyTableNewIndex>);
}

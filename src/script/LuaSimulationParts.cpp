// The `sim` functions on single particles, the two position maps and whole-field resets.
#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "script/CommandInterface.h"
#include "script/LuaScriptHelpers.h"
#include "script/LuaScriptInterface.h"
#include "script/LuaSimulation.h"
#include "sim/Air.h"
#include "sim/Simulation.h"

namespace LuaSimulation
{
namespace
{
// Answers script calls on single particles, finds slots by position, and resets temperatures and
// pressures. InUse tests the range before it reads the slot, so its callers can answer a bad or
// empty index quietly instead of raising. Lookups by position use the two maps, whose entries pack
// an element type with a slot: ID takes out the slot, TYP the type. Position and field writes go
// through SetParticleProperty, whose non-empty answer is raised as the script's error.
bool InUse(const Simulation &sim, long long i)
{
    return InRange(i, 0, MAX_PARTICLES - 1) && sim.parts[i].type;
}

// The particle map's entry at a field pixel, else the photon map's; 0 for none.
int EntryAt(const Simulation &sim, int x, int y)
{
    return sim.pmap[y][x] ? sim.pmap[y][x] : sim.photons[y][x];
}

// A position off the field raises here, while partID answers nil; an empty pixel returns no value
// at all.
int MapEntry(lua_State *L, const int (&map)[YRES][XRES])
{
    const long long x = CheckWideInt(L, 1), y = CheckWideInt(L, 2);
    if (!InRange(x, 0, XRES - 1) || !InRange(y, 0, YRES - 1))
        luaL_error(L, "coordinates out of range (%d,%d)", int(x), int(y));
    const int entry = map[y][x];
    if (!entry)
        return 0;
    lua_pushinteger(L, ID(entry));
    return 1;
}

// The field list entry named or numbered by argument 2.
const FieldInfo &CheckField(lua_State *L)
{
    const std::vector<FieldInfo> &fields = ParticleFields();
    // Goes by the actual Lua type, so the string "3" is looked up as a name and not taken as an
    // id.
    if (lua_type(L, 2) == LUA_TNUMBER)
    {
        const long long id = CheckWideInt(L, 2);
        if (!InRange(id, 0, (long long)fields.size() - 1))
            luaL_error(L, "Invalid field ID (%d)", int(id));
        return fields[size_t(id)];
    }
    if (lua_type(L, 2) != LUA_TSTRING)
        luaL_error(L, "Field ID must be an name (string) or identifier (integer)");
    size_t size = 0;
    const char *name = lua_tolstring(L, 2, &size);
    // Searched from the end, so of two entries with the same name the later one wins.
    for (size_t i = fields.size(); i-- > 0;)
        if (fields[i].name == ByteString(name, size))
            return fields[i];
    luaL_error(L, "Unknown field (%s)", name);
    std::abort(); // luaL_error does not return
}

// The format of CommandInterface::SetParticleProperty for a field: "type" goes through the type change
// with its bookkeeping.
int WriteFormat(const FieldInfo &field)
{
    if (field.name == "type")
        return CommandInterface::ValueFormatElement;
    return field.type == FieldTypeFloat ? CommandInterface::ValueFormatFloat : CommandInterface::ValueFormatInteger;
}
}

int partID(lua_State *L)
{
    const Simulation &sim = Sim(L);
    const int x = ToInt(L, 1), y = ToInt(L, 2);
    const int entry = Simulation::InField(x, y) ? EntryAt(sim, x, y) : 0;
    if (!entry)
        lua_pushnil(L);
    else
        lua_pushinteger(L, ID(entry));
    return 1;
}

int partCreate(lua_State *L)
{
    Simulation &sim = Sim(L);
    const int i = ToInt(L, 1), x = ToInt(L, 2), y = ToInt(L, 3), type = ToInt(L, 4);
    // A slot number has to name a particle in use, while -3 to -1 are passed on to CreatePart as
    // they are. Anything else answers -1 and creates nothing.
    if (!InRange(i, -3, -1) && !InUse(sim, i))
    {
        lua_pushinteger(L, -1);
        return 1;
    }
    int element = type, variant = -1;
    // A value outside the element range, negative ones included through the unsigned cast, is
    // split into element and variant. With PMAPMASK covering the low PMAPBITS bits, 5 + (3 <<
    // PMAPBITS) gives element 5 and variant 3; a plain element leaves variant at -1.
    if (unsigned(type) >= unsigned(PT_NUM))
    {
        element = type & PMAPMASK;
        variant = type >> PMAPBITS;
    }
    lua_pushinteger(L, sim.CreatePart(i, x, y, element, variant));
    return 1;
}

int partKill(lua_State *L)
{
    Simulation &sim = Sim(L);
    // Exactly two arguments mean a position, even if the second is nil; any other count means a
    // slot number in the first. A slot number out of range is ignored.
    if (lua_gettop(L) == 2)
        sim.DeletePartAt(ToInt(L, 1), ToInt(L, 2));
    else
    {
        const int i = ToInt(L, 1);
        if (InRange(i, 0, MAX_PARTICLES - 1))
            sim.KillPart(i);
    }
    return 0;
}

int partChangeType(lua_State *L)
{
    Simulation &sim = Sim(L);
    const int i = ToInt(L, 1), type = ToInt(L, 2);
    if (!InUse(sim, i))
        return 0;
    const Particle &part = sim.parts[i];
    sim.ChangePartType(i, Simulation::PixelCoordinate(part.x), Simulation::PixelCoordinate(part.y), type);
    return 0;
}

int partPosition(lua_State *L)
{
    LuaScriptInterface &host = *LuaScriptInterface::FromState(L);
    Simulation &sim = Sim(L);
    const int args = lua_gettop(L);
    const int i = ToInt(L, 1);
    if (!InUse(sim, i))
    {
        if (args != 1)
            return 0;
        lua_pushnil(L);
        lua_pushnil(L);
        return 2;
    }
    Particle &part = sim.parts[i];
    if (args != 3)
    {
        lua_pushnumber(L, part.x);
        lua_pushnumber(L, part.y);
        return 2;
    }
    // A particle off the field would stay where the maps cannot hold it: such a position is refused and
    // the particle keeps its old one.
    const float oldX = part.x;
    String refused = host.SetParticleProperty(i, offsetof(Particle, x), CommandInterface::ValueFormatFloat, 0,
                                              LenientNumber(L, 2));
    if (refused.empty())
    {
        refused = host.SetParticleProperty(i, offsetof(Particle, y), CommandInterface::ValueFormatFloat, 0,
                                           LenientNumber(L, 3));
        // x is already stored when y is refused, so it is put back; otherwise the particle would
        // be left half moved. When x is refused, y is not tried.
        if (!refused.empty())
            part.x = oldX;
    }
    if (!refused.empty())
        Raise(L, refused);
    return 0;
}

int partProperty(lua_State *L)
{
    LuaScriptInterface &host = *LuaScriptInterface::FromState(L);
    Simulation &sim = Sim(L);
    const int args = lua_gettop(L);
    const long long i = CheckWideInt(L, 1);
    if (!InUse(sim, i))
    {
        // Decided before the field is looked at, so an unknown field goes unreported for an empty
        // slot. Three arguments get a nil, any other count no value.
        if (args != 3)
            return 0;
        lua_pushnil(L);
        return 1;
    }
    const FieldInfo &field = CheckField(L);
    char *address = reinterpret_cast<char *>(&sim.parts[i]) + field.offset;
    if (args != 3)
    {
        PushFieldValue(L, field.type, address);
        return 1;
    }
    // The one check of what a script may write into a particle (an enabled element, a position in the
    // field) is SetParticleProperty's; a refused value changes nothing.
    const bool isFloat = field.type == FieldTypeFloat;
    // The argument is read in the form the field needs and the other value stays 0. A wrong
    // argument raises here, before anything is written.
    const int intValue = isFloat ? 0 : LuaScript::CheckInt(L, 3);
    const float floatValue = isFloat ? float(luaL_checknumber(L, 3)) : 0.0f;
    const String refused = host.SetParticleProperty(int(i), int(field.offset), WriteFormat(field), intValue, floatValue);
    if (!refused.empty())
        Raise(L, refused);
    return 0;
}

int partNeighbours(lua_State *L)
{
    // The type filter is on with exactly four arguments.
    const bool filtered = lua_gettop(L) == 4;
    // The count above has to be taken before this push, which would turn three arguments into four
    // and switch the filter on.
    lua_newtable(L);
    const Simulation &sim = Sim(L);
    const int x = ToInt(L, 1), y = ToInt(L, 2), radius = ToInt(L, 3);
    const int type = filtered ? ToInt(L, 4) : 0;
    if (radius < 0)
        return 1;
    // Clipped to the field first, so that a huge radius costs no more than the field itself.
    const long long x1 = std::max<long long>(0, (long long)x - radius);
    const long long x2 = std::min<long long>(XRES - 1, (long long)x + radius);
    const long long y1 = std::max<long long>(0, (long long)y - radius);
    const long long y2 = std::min<long long>(YRES - 1, (long long)y + radius);
    // Keys start at 0, so a script has to loop with pairs or count from 0; ipairs begins at 1 and
    // would miss the first slot.
    int key = 0;
    for (long long nx = x1; nx <= x2; nx++)
        for (long long ny = y1; ny <= y2; ny++)
        {
            if (nx == x && ny == y)
                continue;
            const int part = sim.pmap[ny][nx], photon = sim.photons[ny][nx];
            int found = 0;
            // Without a filter a photon counts just where the particle map is empty. With one it
            // is also found under a particle of another type, but a pixel still gives at most one
            // slot.
            if (!filtered)
                found = part ? part : photon;
            else if (part && TYP(part) == type)
                found = part;
            else if (photon && TYP(photon) == type)
                found = photon;
            if (!found)
                continue;
            lua_pushinteger(L, ID(found));
            lua_rawseti(L, -2, key++);
        }
    return 1;
}

int pmap(lua_State *L)
{
    return MapEntry(L, Sim(L).pmap);
}

int photons(lua_State *L)
{
    return MapEntry(L, Sim(L).photons);
}

int elementCount(lua_State *L)
{
    const long long type = lua_isnoneornil(L, 1) ? 0 : CheckWideInt(L, 1);
    if (!InRange(type, 0, PT_NUM - 1))
        luaL_error(L, "Invalid element ID (%d)", int(type));
    lua_pushinteger(L, Sim(L).elementCount[type]);
    return 1;
}

int can_move(lua_State *L)
{
    Simulation &sim = Sim(L);
    const long long moving = CheckWideInt(L, 1), target = CheckWideInt(L, 2);
    if (!InRange(moving, 0, PT_NUM - 1))
        luaL_error(L, "Invalid element ID (%d)", int(moving));
    if (!InRange(target, 0, PT_NUM - 1))
        luaL_error(L, "Invalid element ID (%d)", int(target));
    if (lua_gettop(L) < 3)
    {
        // Read as unsigned and written through the low 8 bits: setting -1 reads back as 255, and
        // 300 is stored as 44.
        lua_pushinteger(L, (unsigned char)sim.can_move[moving][target]);
        return 1;
    }
    sim.can_move[moving][target] = (signed char)(LuaScript::CheckInt(L, 3) & 0xFF);
    return 0;
}

int resetTemp(lua_State *L)
{
    Simulation &sim = Sim(L);
    const bool onlyConducting = OptInt(L, 1, 0) != 0;
    // Up to and including the highest slot in use: that slot holds a particle too.
    const int last = std::min(sim.lastActiveIndex, MAX_PARTICLES - 1);
    for (int i = 0; i <= last; i++)
    {
        Particle &part = sim.parts[i];
        // The type indexes sim.elements next, so values outside the element range are skipped
        // along with empty slots.
        if (!part.type || part.type < 0 || part.type >= PT_NUM)
            continue;
        const Element &element = sim.elements[part.type];
        if (!onlyConducting || element.HeatConduct)
            part.temp = element.Temperature;
    }
    return 0;
}

int resetPressure(lua_State *L)
{
    const int args = lua_gettop(L);
    long long x = 0, y = 0, w = CELL_COLUMNS, h = CELL_ROWS;
    if (args > 0)
    {
        // Negative arguments lose their sign, so -3 means cell 3. They are widened first because
        // the smallest int has no positive counterpart in int.
        x = std::llabs((long long)OptInt(L, 1, 0));
        y = std::llabs((long long)OptInt(L, 2, 0));
        // One or two arguments clear a single cell; from three on, a size left out defaults to the
        // whole grid and is cut below.
        w = args < 3 ? 1 : std::llabs((long long)OptInt(L, 3, CELL_COLUMNS));
        h = args < 3 ? 1 : std::llabs((long long)OptInt(L, 4, CELL_ROWS));
    }
    // A start beyond the grid moves to its last column or row, so a call with two huge coordinates
    // clears the far corner cell.
    x = std::min<long long>(x, CELL_COLUMNS - 1);
    y = std::min<long long>(y, CELL_ROWS - 1);
    const long long x2 = std::min<long long>(x + w, CELL_COLUMNS), y2 = std::min<long long>(y + h, CELL_ROWS);
    Simulation &sim = Sim(L);
    for (long long cy = y; cy < y2; cy++)
        for (long long cx = x; cx < x2; cx++)
            sim.air->pressure[cy][cx] = 0.0f;
    return 0;
}
}

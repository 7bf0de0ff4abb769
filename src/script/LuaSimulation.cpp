/*
 * Builds the script table `simulation`, also named `sim`, and supplies the context lookups,
 * argument readers and brush guards that the table's functions share. Open fills it with
 * functions, alternative spellings, constants, field numbers and signs, keeping the table on top
 * of the Lua stack between steps. When a script calls a function, the lookups go from its
 * lua_State to the owning interface and on to the simulation, model or controller. Checks raise a
 * script error instead of returning a status, so they belong before any change to shared state.
 */
#include "script/LuaSimulation.h"

#include <cmath>

#include "game/brushes/Brush.h"
#include "game/model/GameModel.h"
#include "script/LuaApis.h"
#include "script/LuaScriptHelpers.h"
#include "script/LuaScriptInterface.h"
#include "sim/Simulation.h"

namespace LuaSimulation
{
namespace
{
LuaScriptInterface &Host(lua_State *L)
{
    return *LuaScriptInterface::FromState(L);
}

// The function is a template argument of Protected, so each entry gets a wrapper of its own that
// fits luaL_Reg's plain function pointer.
#define ENTRY(name, function) {name, &Protected<function>}
const luaL_Reg functions[] = {
    ENTRY("partNeighbours", partNeighbours),
    ENTRY("partChangeType", partChangeType),
    ENTRY("partCreate", partCreate),
    ENTRY("partProperty", partProperty),
    ENTRY("partPosition", partPosition),
    ENTRY("partID", partID),
    ENTRY("partKill", partKill),
    ENTRY("pressure", pressure),
    ENTRY("ambientHeat", ambientHeat),
    ENTRY("velocityX", velocityX),
    ENTRY("velocityY", velocityY),
    ENTRY("gravMap", gravMap),
    ENTRY("createParts", createParts),
    ENTRY("createLine", createLine),
    ENTRY("createBox", createBox),
    ENTRY("floodParts", floodParts),
    ENTRY("createWalls", createWalls),
    ENTRY("createWallLine", createWallLine),
    ENTRY("createWallBox", createWallBox),
    ENTRY("floodWalls", floodWalls),
    ENTRY("toolBrush", toolBrush),
    ENTRY("toolLine", toolLine),
    ENTRY("toolBox", toolBox),
    ENTRY("decoBrush", decoBrush),
    ENTRY("decoLine", decoLine),
    ENTRY("decoBox", decoBox),
    ENTRY("decoColour", decoColour),
    ENTRY("clearSim", clearSim),
    ENTRY("clearRect", clearRect),
    ENTRY("resetTemp", resetTemp),
    ENTRY("resetPressure", resetPressure),
    ENTRY("saveStamp", saveStamp),
    ENTRY("loadStamp", loadStamp),
    ENTRY("deleteStamp", deleteStamp),
    ENTRY("loadSave", loadSave),
    ENTRY("reloadSave", reloadSave),
    ENTRY("getSaveID", getSaveID),
    ENTRY("adjustCoords", adjustCoords),
    ENTRY("prettyZozuves", prettyZozuves),
    ENTRY("gravityGrid", gravityGrid),
    ENTRY("edgeMode", edgeMode),
    ENTRY("gravityMode", gravityMode),
    ENTRY("airMode", airMode),
    ENTRY("waterEqualisation", waterEqualisation),
    ENTRY("ambientAirTemp", ambientAirTemp),
    ENTRY("elementCount", elementCount),
    ENTRY("can_move", can_move),
    ENTRY("brush", brush),
    ENTRY("parts", parts),
    ENTRY("pmap", pmap),
    ENTRY("photons", photons),
    ENTRY("neighbours", neighbours),
    ENTRY("framerender", framerender),
    ENTRY("gspeed", gspeed),
    ENTRY("takeSnapshot", takeSnapshot),
    {nullptr, nullptr},
};
#undef ENTRY
}

Simulation &Sim(lua_State *L)
{
    return *Host(L).Sim();
}

GameModel &Model(lua_State *L)
{
    return *Host(L).Model();
}

GameController &Controller(lua_State *L)
{
    GameController *controller = Host(L).Controller();
    // Raising here lets callers use the reference without a null test of their own.
    if (!controller)
        Raise(L, "No game screen");
    return *controller;
}

const std::vector<FieldInfo> &ParticleFields()
{
    // Built at the first call and then kept, so the order behind the FIELD_ numbers is fixed for
    // the run.
    static const std::vector<FieldInfo> fields = Particle::FieldList();
    return fields;
}

float LenientNumber(lua_State *L, int index)
{
    return float(lua_tonumber(L, index));
}

namespace
{
// Outside the 64-bit range (NaN included) the engine's conversion has no meaning: such a value lies
// outside every range a caller tests.
long long WideInt(lua_Number value)
{
    // Negated because NaN fails both comparisons and so lands in this branch. 9.2e18 lies just
    // under 2^63, which keeps the cast below defined; 1e30 becomes 2^62 and -1e30 becomes -2^62.
    if (!(value > -9.2e18 && value < 9.2e18))
        return value < 0 ? -(1LL << 62) : (1LL << 62);
    return (long long)value;
}
}

// At 64 bits 4294967301 stays itself and fails a range such as 0 to 10; cut to 32 bits it would
// read as 5 and pass.
long long CheckWideInt(lua_State *L, int index)
{
    return WideInt(luaL_checknumber(L, index));
}

long long LenientWideInt(lua_State *L, int index)
{
    return WideInt(lua_tonumber(L, index));
}

bool InRange(long long value, long long low, long long high)
{
    // Both ends count. With high below low nothing passes, so an empty list checked against 0 to
    // count - 1 refuses every index.
    return value >= low && value <= high;
}

void CheckBrushRadius(lua_State *L, int rx, int ry)
{
    if (!InRange(rx, 0, MaxScriptBrushRadius) || !InRange(ry, 0, MaxScriptBrushRadius))
        luaL_error(L, "Invalid brush radius (%d, %d)", rx, ry);
}

Brush &CheckBrush(lua_State *L, int brushIndex)
{
    const std::vector<Brush *> brushes = Model(L).GetBrushList();
    if (brushIndex < 0 || size_t(brushIndex) >= brushes.size())
        luaL_error(L, "Invalid brush id '%d'", brushIndex);
    return *brushes[size_t(brushIndex)];
}

// The old radius is read in the initialiser list, before the body overwrites it.
BrushRadiusScope::BrushRadiusScope(Brush &brush_, int rx, int ry) : brush(brush_), saved(brush_.GetRadius())
{
    brush.SetRadius(BrushPoint{rx, ry});
}

BrushRadiusScope::~BrushRadiusScope()
{
    brush.SetRadius(saved);
}

// The state must already be tied to an interface that has its simulation, since the tool count is
// read from it here.
void Open(lua_State *L)
{
    LuaScript::RegisterTable(L, "simulation", "sim", functions);
    // The second names are the same functions, not copies.
    const char *const aliases[][2] = {
        {"partNeighbors", "partNeighbours"},
        {"decoColor", "decoColour"},
        {"waterEqualization", "waterEqualisation"},
        {"neighbors", "neighbours"},
    };
    for (const auto &alias : aliases)
    {
        // getfield pushes the function, which moves the table to -2; setfield pops it, so each
        // round leaves the table on top.
        lua_getfield(L, -1, alias[1]);
        lua_setfield(L, -2, alias[0]);
    }
    const Simulation &sim = Sim(L);
    const LuaScript::Constant constants[] = {
        {"XRES", XRES},
        {"YRES", YRES},
        {"PT_NUM", PT_NUM},
        // The tick hook refreshes it every frame.
        {"NUM_PARTS", 0},
        {"R_TEMP", 22},
        {"MAX_TEMP", 99999},
        {"MIN_TEMP", 0},
        {"TOOL_HEAT", 0},
        {"TOOL_COOL", 1},
        {"TOOL_VAC", 3},
        {"TOOL_AIR", 2},
        {"TOOL_PGRV", 4},
        {"TOOL_NGRV", 5},
        {"TOOL_MIX", 6},
        {"TOOL_CYCL", 7},
        {"TOOL_WIND", static_cast<long long>(sim.tools.size())},
        {"DECO_DRAW", DECO_DRAW},
        {"DECO_CLEAR", DECO_CLEAR},
        {"DECO_ADD", DECO_ADD},
        {"DECO_SUBTRACT", DECO_SUBTRACT},
        {"DECO_MULTIPLY", DECO_MULTIPLY},
        {"DECO_DIVIDE", DECO_DIVIDE},
        {"DECO_SMUDGE", DECO_SMUDGE},
        {"PMAPBITS", PMAPBITS},
        {"PMAPMASK", PMAPMASK},
    };
    LuaScript::SetConstants(L, constants, sizeof constants / sizeof constants[0]);
    const std::vector<FieldInfo> &fields = ParticleFields();
    for (size_t i = 0; i < fields.size(); i++)
    {
        // A field named `life` becomes FIELD_LIFE, numbered by its position in ParticleFields, so
        // reordering that list changes the constants.
        ByteString name = "FIELD_";
        for (char c : fields[i].name)
            name += char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        LuaScript::PushInt(L, static_cast<long long>(i));
        lua_setfield(L, -2, name.c_str());
    }
    PushSignsTable(L);
    lua_setfield(L, -2, "signs");
}
}

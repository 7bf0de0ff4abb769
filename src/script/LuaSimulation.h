#pragma once
// The `simulation`/`sim` table's functions, shared between its source files: LuaSimulation.cpp (the
// registration, the constants and the context), LuaSimulationParts.cpp (particles and maps),
// LuaSimulationEdit.cpp (editing, modes, stamps and saves) and LuaSimulationFields.cpp (cell fields,
// iterators and signs).
#include <lua.hpp>

#include <vector>

#include "core/String.h"
#include "script/LuaScriptHelpers.h"
#include "sim/BrushShape.h"

class Simulation;
class GameModel;
class GameController;
class Brush;
struct FieldInfo;

namespace LuaSimulation
{
// The script context. Controller raises a script error when the game screen has none (headless runs).
Simulation &Sim(lua_State *L);
GameModel &Model(lua_State *L);
GameController &Controller(lua_State *L);
// The particle field list as the table's FIELD_ constants number it.
const std::vector<FieldInfo> &ParticleFields();

// Argument readers, beside LuaScript's ToInt and OptInt. Lenient: a value that is no number reads as 0.
// Optional: absent or nil gives the default, anything else must be a number. Numbers become integers by the engine's own conversion (it
// truncates toward zero) and cross as signed 32-bit values.
float LenientNumber(lua_State *L, int index);
// A required integer that the caller compares against a range: kept at 64 bits, so that a huge value
// never wraps into the range. NaN reads as a value outside every range.
long long CheckWideInt(lua_State *L, int index);
// The same for a value read leniently (0 for what is no number).
long long LenientWideInt(lua_State *L, int index);
bool InRange(long long value, long long low, long long high);

using LuaScript::OptInt;
using LuaScript::ToInt;
using LuaScript::Protected;
using LuaScript::Raise;

// Brushes of the game. The game's own controls keep radii within 0..MaxScriptBrushRadius, and so do
// scripts: a brush's bitmap grows with (2 r + 1) squared, and a negative radius gives a negative size.
constexpr int MaxScriptBrushRadius = 200;
// Raises "Invalid brush radius (%d, %d)" for radii outside 0..MaxScriptBrushRadius.
void CheckBrushRadius(lua_State *L, int rx, int ry);
// The brush with that number in the game's list; raises "Invalid brush id '%d'" for any other number.
Brush &CheckBrush(lua_State *L, int brushIndex);
// The brush set to a radius for one call: the shared brush gets its own radius back when the scope ends.
class BrushRadiusScope
{
public:
    BrushRadiusScope(Brush &brush, int rx, int ry);
    ~BrushRadiusScope();
    BrushRadiusScope(const BrushRadiusScope &) = delete;
    BrushRadiusScope &operator=(const BrushRadiusScope &) = delete;

private:
    Brush &brush;
    BrushPoint saved;
};

// Particles and maps (LuaSimulationParts.cpp).
int partNeighbours(lua_State *L);
int partChangeType(lua_State *L);
int partCreate(lua_State *L);
int partProperty(lua_State *L);
int partPosition(lua_State *L);
int partID(lua_State *L);
int partKill(lua_State *L);
int pmap(lua_State *L);
int photons(lua_State *L);
int elementCount(lua_State *L);
int can_move(lua_State *L);
int resetTemp(lua_State *L);
int resetPressure(lua_State *L);

// Editing, modes, stamps and saves (LuaSimulationEdit.cpp).
int createParts(lua_State *L);
int createLine(lua_State *L);
int createBox(lua_State *L);
int floodParts(lua_State *L);
int createWalls(lua_State *L);
int createWallLine(lua_State *L);
int createWallBox(lua_State *L);
int floodWalls(lua_State *L);
int toolBrush(lua_State *L);
int toolLine(lua_State *L);
int toolBox(lua_State *L);
int decoBrush(lua_State *L);
int decoLine(lua_State *L);
int decoBox(lua_State *L);
int decoColour(lua_State *L);
int clearSim(lua_State *L);
int clearRect(lua_State *L);
int saveStamp(lua_State *L);
int loadStamp(lua_State *L);
int deleteStamp(lua_State *L);
int loadSave(lua_State *L);
int reloadSave(lua_State *L);
int getSaveID(lua_State *L);
int adjustCoords(lua_State *L);
int prettyZozuves(lua_State *L);
int gravityGrid(lua_State *L);
int edgeMode(lua_State *L);
int gravityMode(lua_State *L);
int airMode(lua_State *L);
int waterEqualisation(lua_State *L);
int ambientAirTemp(lua_State *L);
int framerender(lua_State *L);
int gspeed(lua_State *L);
int takeSnapshot(lua_State *L);

// Cell fields, iterators and signs (LuaSimulationFields.cpp).
int pressure(lua_State *L);
int ambientHeat(lua_State *L);
int velocityX(lua_State *L);
int velocityY(lua_State *L);
int gravMap(lua_State *L);
int parts(lua_State *L);
int brush(lua_State *L);
int neighbours(lua_State *L);
// Builds the `signs` table and leaves it on the stack.
void PushSignsTable(lua_State *L);
}

/*
 * Calls the functions of the simulation table from Lua and checks their results, the exact text of
 * their errors and the state they leave behind. A case usually prepares particles or cells through
 * sim, runs a script with Exec or Eval, and then reads the same values in sim, its air grids or
 * the model. Refusals are listed in tables of a call and its message, and several cases compare
 * the state again afterwards, so that a half-done write would show. The order of calls within a
 * case matters, because later lines build on the particles, modes and counts left by earlier ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "LuaTestSupport.h"
#include "client/Client.h"
#include "save/GameSave.h"
#include "game/brushes/Brush.h"
#include "game/tools/Tool.h"
#include "sim/Air.h"
#include "records/ElementIds.h"

namespace
{
// Adds one helper to the shared fixture. Dust passes -1 to let the simulation choose the slot, and
// returns that slot, which is both the index into sim->parts and the id scripts use.
class LuaSimulationTest : public luatest::Fixture
{
protected:
    // A particle to work on, away from the edges.
    int Dust(int x = 100, int y = 100) { return sim->CreatePart(-1, x, y, PT_DUST); }
};
}

TEST_F(LuaSimulationTest, AScriptFileCreatesParticlesThatOneFrameCounts)
{
    {
        // The inner block ends the stream's life, so the script is written out and closed before
        // dofile reads it.
        std::ofstream file("ten.lua");
        // The particles land on row 200 at columns 103, 106 and so on to 130, so no two share a
        // pixel. A failed assert in the script would make Exec return a message.
        file << "for i = 1, 10 do\n"
                "  assert(sim.partCreate(-1, 100 + i * 3, 200, "
             << PT_DUST << ") >= 0)\n"
                           "end\n";
    }
    ASSERT_EQ(Exec("dofile('ten.lua')"), "");
    Frame();
    EXPECT_EQ(Eval("sim.elementCount(" + std::to_string(PT_DUST) + ")"), "10");
    // Lua compares tables by identity, so true means both names hold one table and a change
    // through either is seen through the other.
    EXPECT_EQ(Eval("simulation == sim"), "true");
}

TEST_F(LuaSimulationTest, ConstantsReadAsTheTableGivesThem)
{
    // The numbers are spelled out and not taken from the C++ side, so renumbering a tool,
    // decoration or field there fails here instead of silently changing what scripts do. PT_NUM,
    // PMAPBITS and PMAPMASK belong together: 2 to the 9th is 512, and the mask for 9 bits is 511.
    const struct
    {
        const char *name;
        int value;
    } constants[] = {
        {"XRES", 612},        {"YRES", 384},          {"PT_NUM", 512},        {"NUM_PARTS", 0},
        {"R_TEMP", 22},       {"MAX_TEMP", 99999},    {"MIN_TEMP", 0},        {"TOOL_HEAT", 0},
        {"TOOL_COOL", 1},     {"TOOL_VAC", 3},        {"TOOL_AIR", 2},        {"TOOL_PGRV", 4},
        {"TOOL_NGRV", 5},     {"TOOL_MIX", 6},        {"TOOL_CYCL", 7},       {"TOOL_WIND", 8},
        {"DECO_DRAW", 0},     {"DECO_CLEAR", 1},      {"DECO_ADD", 2},        {"DECO_SUBTRACT", 3},
        {"DECO_MULTIPLY", 4}, {"DECO_DIVIDE", 5},     {"DECO_SMUDGE", 6},     {"PMAPBITS", 9},
        {"PMAPMASK", 511},    {"FIELD_TYPE", 0},      {"FIELD_LIFE", 1},      {"FIELD_CTYPE", 2},
        {"FIELD_X", 3},       {"FIELD_Y", 4},         {"FIELD_VX", 5},        {"FIELD_VY", 6},
        {"FIELD_TEMP", 7},    {"FIELD_FLAGS", 8},     {"FIELD_TMP", 9},       {"FIELD_TMP2", 10},
        {"FIELD_DCOLOUR", 11}, {"FIELD_PAVG0", 12},   {"FIELD_PAVG1", 13},
    };
    for (const auto &constant : constants)
        EXPECT_EQ(Eval(std::string("sim.") + constant.name), std::to_string(constant.value)) << constant.name;
    // Every name of the table is there, the pairs sharing one function.
    const char *names[] = {
        "partNeighbours", "partNeighbors", "partChangeType", "partCreate", "partProperty", "partPosition",
        "partID", "partKill", "pressure", "ambientHeat", "velocityX", "velocityY", "gravMap", "createParts",
        "createLine", "createBox", "floodParts", "createWalls", "createWallLine", "createWallBox", "floodWalls",
        "toolBrush", "toolLine", "toolBox", "decoBrush", "decoLine", "decoBox", "decoColor", "decoColour",
        "clearSim", "clearRect", "resetTemp", "resetPressure", "saveStamp", "loadStamp", "deleteStamp",
        "loadSave", "reloadSave", "getSaveID", "adjustCoords", "prettyZozuves", "gravityGrid", "edgeMode",
        "gravityMode", "airMode", "waterEqualisation", "waterEqualization", "ambientAirTemp", "elementCount",
        "can_move", "brush", "parts", "pmap", "photons", "neighbours", "neighbors", "framerender", "gspeed",
        "takeSnapshot"};
    // Guards the list itself: a name dropped from it would otherwise just go untested.
    EXPECT_EQ(sizeof names / sizeof names[0], 59u);
    for (const char *name : names)
        EXPECT_EQ(Eval(std::string("type(sim.") + name + ")"), "function") << name;
    EXPECT_EQ(Eval("sim.decoColor == sim.decoColour, sim.neighbours == sim.neighbors, "
                   "sim.partNeighbours == sim.partNeighbors, sim.waterEqualisation == sim.waterEqualization"),
              "true, true, true, true");
    // No sign is placed in this case, yet the proxy for position 16 exists and knows its id.
    EXPECT_EQ(Eval("type(sim.signs), type(sim.signs.new), type(sim.signs.delete), sim.signs[16].id"),
              "table, function, function, 16");
}

TEST_F(LuaSimulationTest, PartPropertyReadsAndWritesEveryField)
{
    const int i = Dust();
    ASSERT_GE(i, 0);
    const std::string id = std::to_string(i);
    // Field, value written, value read back (floats as the float stores them).
    const struct
    {
        const char *field;
        const char *value;
        const char *expected;
    } cases[] = {
        {"type", "", nullptr}, // the water id, filled in below
        {"life", "-7", "-7"},
        {"ctype", "600", "600"},
        {"x", "120.5", "120.5"},
        {"y", "130.25", "130.25"},
        {"vx", "-1.5", "-1.5"},
        {"vy", "2.5", "2.5"},
        {"temp", "300", "300"},
        {"flags", "3", "3"},
        {"tmp", "-123456", "-123456"},
        {"tmp2", "77", "77"},
        {"dcolour", "0xFF000000", "-16777216"},
        {"pavg0", "0.5", "0.5"},
        {"pavg1", "-0.75", "-0.75"},
    };
    // The table holds plain literals, so the id made at run time stands in for the empty value and
    // the null expectation of the type row.
    const std::string water = std::to_string(PT_WATR);
    // The rows work on one particle in turn. The type row comes first, so the later fields are
    // written to what is by then water, and the temperature checked after the loop is the one
    // written here.
    for (const auto &c : cases)
    {
        const std::string value = std::strcmp(c.field, "type") ? c.value : water;
        const std::string expected = c.expected ? c.expected : water;
        EXPECT_EQ(Exec("sim.partProperty(" + id + ", '" + c.field + "', " + value + ")"), "") << c.field;
        // For dcolour, 0xFF000000 is 4278190080; less 4294967296 that gives -16777216, the same 32
        // bits read as signed. The fractions in the table are exact in binary, so their texts come
        // back unchanged.
        EXPECT_EQ(Eval("sim.partProperty(" + id + ", '" + c.field + "')"), expected) << c.field;
    }
    // By number too, and the type went through the type change with its count.
    EXPECT_EQ(Eval("sim.partProperty(" + id + ", sim.FIELD_TEMP)"), "300");
    EXPECT_EQ(sim->parts[i].type, PT_WATR);
    EXPECT_EQ(sim->elementCount[PT_WATR], 1);
    EXPECT_EQ(sim->elementCount[PT_DUST], 0);
}

TEST_F(LuaSimulationTest, PartPropertyRefusesWhatWouldBreakTheParticleAndChangesNothing)
{
    const int i = Dust();
    const std::string id = std::to_string(i);
    // With gold switched off there is an id inside the range 0 to 511 that still has to be
    // refused.
    sim->elements[PT_GOLD].Enabled = 0;
    const Particle before = sim->parts[i];
    // 612 and -1 lie just outside the field's columns and rows. 0/0 is NaN, for which every
    // ordering comparison is false, so a check that only asks whether x is too small or too large
    // would let it through.
    const struct
    {
        std::string call;
        std::string error;
    } cases[] = {
        {"sim.partProperty(" + id + ", 'type', 512)", "Invalid element"},
        {"sim.partProperty(" + id + ", 'type', -1)", "Invalid element"},
        {"sim.partProperty(" + id + ", 'type', " + std::to_string(PT_GOLD) + ")", "Invalid element"},
        {"sim.partProperty(" + id + ", 'x', 612)", "Invalid position"},
        {"sim.partProperty(" + id + ", 'y', -1)", "Invalid position"},
        {"sim.partProperty(" + id + ", 'x', 0/0)", "Invalid position"},
        {"sim.partProperty(" + id + ", 'TEMP', 1)", "Unknown field (TEMP)"},
        {"sim.partProperty(" + id + ", 14)", "Invalid field ID (14)"},
        {"sim.partProperty(" + id + ", -1)", "Invalid field ID (-1)"},
        {"sim.partProperty(" + id + ", {})", "Field ID must be an name (string) or identifier (integer)"},
        {"sim.partProperty(" + id + ", 'temp', 'hot')", "bad argument #3 to '?' (number expected, got string)"},
        {"sim.partPosition(" + id + ", 700, 5)", "Invalid position"},
        {"sim.partPosition(" + id + ", 5, 400)", "Invalid position"},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(ErrorOf(c.call), c.error) << c.call;
        // Comparing the bytes covers all fields at once, so a refused call that changed another
        // field than the one it named is caught too.
        EXPECT_EQ(std::memcmp(&sim->parts[i], &before, sizeof before), 0) << c.call;
    }
    // An empty slot: reading gives no value, writing gives nil; nothing is written.
    EXPECT_EQ(Eval("sim.partProperty(5000, 'temp')"), "");
    EXPECT_EQ(Eval("sim.partProperty(5000, 'temp', 300)"), "nil");
    // 1e300 fits no integer type, and it has to be treated like an index that names no particle.
    EXPECT_EQ(Eval("sim.partProperty(1e300, 'temp', 300)"), "nil");
    EXPECT_EQ(sim->parts[5000].temp, 0.0f);
}

TEST_F(LuaSimulationTest, ParticleFunctionsTakeIndicesLeniently)
{
    // The variant rides above the element's 9 bits.
    const std::string life = std::to_string(PT_LIFE + 3 * 512);
    const std::string created = Eval("sim.partCreate(-1, 50, 60, " + life + ")");
    const int i = std::stoi(created);
    ASSERT_GE(i, 0);
    EXPECT_EQ(sim->parts[i].type, PT_LIFE);
    // The script passed PT_LIFE + 1536. The low 9 bits give the element, and 1536 / 512 = 3 ends
    // up in ctype.
    EXPECT_EQ(sim->parts[i].ctype, 3);
    // A slot of 5 or -4 and a column of 1000 are turned down with -1 and no Lua error, so a script
    // has to test the result before using it as an id.
    EXPECT_EQ(Eval("sim.partCreate(5, 10, 10, 1)"), "-1");
    EXPECT_EQ(Eval("sim.partCreate(-4, 10, 10, 1)"), "-1");
    EXPECT_EQ(Eval("sim.partCreate(-1, 1000, 10, 1)"), "-1");
    // Non-integral coordinates are truncated by the engine's conversion.
    const int j = std::stoi(Eval("sim.partCreate(-1, 20.9, 30.9, 1)"));
    EXPECT_EQ(sim->parts[j].x, 20.0f);
    EXPECT_EQ(sim->parts[j].y, 30.0f);

    EXPECT_EQ(Eval("sim.partID(20, 30)"), std::to_string(j));
    // partID answers nil alike for an empty pixel, a point outside the field and arguments that
    // are no numbers. pmap and photons below raise an error for a point outside.
    EXPECT_EQ(Eval("sim.partID(21, 30), sim.partID(-1, 0), sim.partID('x', 'y')"), "nil, nil, nil");
    // pmap returns no value at all for an empty pixel. That call stands last because Lua would pad
    // it to nil in the middle of a list.
    EXPECT_EQ(Eval("sim.pmap(20, 30), sim.pmap(21, 30)"), std::to_string(j));
    EXPECT_EQ(ErrorOf("sim.pmap(612, 0)"), "coordinates out of range (612,0)");
    EXPECT_EQ(ErrorOf("sim.photons(0, -1)"), "coordinates out of range (0,-1)");
    // The message shows the coordinate after conversion, 0, which would be a valid column. The
    // call must be refused all the same, so the range check has to judge the number as given.
    EXPECT_EQ(ErrorOf("sim.pmap(4294967296, 0)"), "coordinates out of range (0,0)");
    EXPECT_EQ(Eval("sim.partPosition(" + std::to_string(j) + ")"), "20, 30");
    // Reading a slot that is not in use gives two nils, one for each coordinate, while writing to
    // it gives nothing and no error.
    EXPECT_EQ(Eval("sim.partPosition(9999)"), "nil, nil");
    EXPECT_EQ(Eval("sim.partPosition(9999, 1, 2)"), "");
    EXPECT_EQ(Exec("sim.partPosition(" + std::to_string(j) + ", 25.5, 35.5)"), "");
    EXPECT_EQ(sim->parts[j].x, 25.5f);

    // Puts the particle back on the pixel it was created on, which is the one partKill(20, 30)
    // names below.
    sim->parts[j].x = 20.0f;
    sim->parts[j].y = 30.0f;
    EXPECT_EQ(Exec("sim.partChangeType(" + std::to_string(j) + ", " + std::to_string(PT_WATR) + ")"), "");
    EXPECT_EQ(sim->parts[j].type, PT_WATR);
    // Negative indices and ones beyond 32 bits are ignored without an error.
    EXPECT_EQ(Exec("sim.partChangeType(-5, 1); sim.partChangeType(1e10, 1); sim.partKill(-1); sim.partKill(1e12)"), "");
    // Two arguments name a pixel, a single one names a particle, as in the call for i below.
    EXPECT_EQ(Exec("sim.partKill(20, 30)"), "");
    EXPECT_EQ(sim->parts[j].type, 0);
    EXPECT_EQ(Exec("sim.partKill(" + std::to_string(i) + ")"), "");
    EXPECT_EQ(sim->parts[i].type, 0);
}

TEST_F(LuaSimulationTest, PartNeighboursWalksColumnsFromKeyZero)
{
    Dust(10, 10); // the centre is skipped
    const int left = Dust(9, 11), right = Dust(11, 9);
    const int photon = sim->CreatePart(-1, 10, 11, PT_PHOT);
    // Lies outside the radius of 1 used below and is only found by the huge radius at the end.
    ASSERT_GE(Dust(20, 20), 0);
    const std::string l = std::to_string(left), r = std::to_string(right), p = std::to_string(photon);
    const std::string dust = std::to_string(PT_DUST), phot = std::to_string(PT_PHOT);
    EXPECT_EQ(Exec("t = sim.partNeighbours(10, 10, 1)"), "");
    // Columns run 9, 10, 11, so the dust at 9,11 comes first, then the photon at 10,11, then the
    // dust at 11,9; going by rows, the last would lead. Keys start at 0, which # does not count,
    // so three entries give a length of 2.
    EXPECT_EQ(Eval("t[0], t[1], t[2], t[3], #t"), l + ", " + p + ", " + r + ", nil, 2");
    // With a fourth argument only particles of that type, from either map.
    EXPECT_EQ(Exec("t = sim.partNeighbours(10, 10, 1, " + phot + ")"), "");
    EXPECT_EQ(Eval("t[0], t[1]"), p + ", nil");
    EXPECT_EQ(Exec("t = sim.partNeighbors(10, 10, 1, " + dust + ")"), "");
    EXPECT_EQ(Eval("t[0], t[1], t[2]"), l + ", " + r + ", nil");
    // A fifth argument switches the filter off again.
    EXPECT_EQ(Eval("sim.partNeighbours(10, 10, 1, " + phot + ", 0)[2]"), r);
    // next gives nil for an empty table: a negative radius finds nothing and is no error.
    EXPECT_EQ(Eval("next(sim.partNeighbours(10, 10, -1))"), "nil");
    // A huge radius costs no more than the field.
    EXPECT_EQ(Eval("#sim.partNeighbours(10, 10, 2147483647) + 1"), "4");
}

TEST_F(LuaSimulationTest, CellFieldsClampWhatTheyStore)
{
    // Each of these writes leaves the range on one side: 1000 is stored as 256, -5 as 0 and -300
    // as -256.
    EXPECT_EQ(Exec("sim.pressure(5, 5, 1000)"), "");
    EXPECT_EQ(Eval("sim.pressure(5, 5)"), "256");
    EXPECT_EQ(sim->air->pressure[5][5], 256.0f);
    EXPECT_EQ(Exec("sim.ambientHeat(1, 2, -5)"), "");
    EXPECT_EQ(Eval("sim.ambientHeat(1, 2)"), "0");
    EXPECT_EQ(Exec("sim.velocityY(0, 0, -300)"), "");
    EXPECT_EQ(Eval("sim.velocityY(0, 0)"), "-256");
    // A rectangle is clipped to the grid; an empty one sets nothing.
    EXPECT_EQ(Exec("sim.velocityX(150, 90, 10, 10, 7)"), "");
    // Scripts give the column first, the grid is indexed by row first. Columns 150 to 159 and rows
    // 90 to 99 were asked for and are clipped at 152 and 95. The cells just above and to the left
    // must stay 0.
    EXPECT_EQ(sim->air->velocityX[90][150], 7.0f);
    EXPECT_EQ(sim->air->velocityX[95][152], 7.0f);
    EXPECT_EQ(sim->air->velocityX[89][150], 0.0f);
    EXPECT_EQ(sim->air->velocityX[90][149], 0.0f);
    EXPECT_EQ(Exec("sim.velocityX(0, 0, 0, 5, 9); sim.velocityX(0, 0, 5, -2147483648, 9)"), "");
    EXPECT_EQ(sim->air->velocityX[0][0], 0.0f);
    // 100 + 2147483647 does not fit a 32-bit integer, so the far edge must be clipped without
    // wrapping to a negative column.
    EXPECT_EQ(Exec("sim.velocityX(100, 50, 2147483647, 2147483647, 3)"), "");
    EXPECT_EQ(sim->air->velocityX[95][152], 3.0f);
    // The mass grid takes the value unclamped; reading gives the computed field strength.
    EXPECT_EQ(Exec("sim.gravMap(3, 4, -1000)"), "");
    // The mass grid is one flat array: row 4, column 3 is at 4 * 153 + 3 = 615.
    EXPECT_EQ(sim->gravMap[4 * CELL_COLUMNS + 3], -1000.0f);
    EXPECT_EQ(Eval("sim.gravMap(3, 4)"), "0");

    // NaN is refused although the message shows it as 0. A text that looks like a number is not
    // converted. Three arguments set one cell and five a rectangle, so with four the missing fifth
    // is named.
    const struct
    {
        const char *call;
        const char *error;
    } cases[] = {
        {"sim.pressure(153, 0)", "coordinates out of range (153,0)"},
        {"sim.pressure(0, 96, 1)", "coordinates out of range (0,96)"},
        {"sim.pressure(-1, 0)", "coordinates out of range (-1,0)"},
        {"sim.pressure(0/0, 0)", "coordinates out of range (0,0)"},
        {"sim.pressure('1', 0)", "bad argument #1 to '?' (number expected, got string)"},
        {"sim.pressure(1, 1, 2, 2)", "bad argument #5 to '?' (number expected, got no value)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorOf(c.call), c.error) << c.call;
}

TEST_F(LuaSimulationTest, BrushFunctionsKeepRadiiInRangeAndGiveTheBrushItsRadiusBack)
{
    // The brush with id 0, which the first call names. Its radius is kept to compare with after
    // each call.
    Brush *brush = model->GetBrushList()[0];
    const BrushPoint radius = brush->GetRadius();
    EXPECT_EQ(Eval("sim.createParts(100, 100, 2, 2, " + std::to_string(PT_DUST) + ", 0)"), "0");
    // Rows of 1, 3, 5, 3 and 1 points add up to 13. The call itself returns 0 and not a count.
    EXPECT_EQ(sim->elementCount[PT_DUST], 13); // the 5 x 5 ellipse
    EXPECT_EQ(brush->GetRadius(), radius);
    const struct
    {
        const char *call;
        const char *error;
    } cases[] = {
        {"sim.createParts(100, 100, 201, 1, 1)", "Invalid brush radius (201, 1)"},
        {"sim.createParts(100, 100, 1, -1, 1)", "Invalid brush radius (1, -1)"},
        {"sim.createLine(1, 1, 5, 5, 2147483647, 1)", "Invalid brush radius (2147483647, 1)"},
        {"sim.toolBrush(1, 1, -5, 5)", "Invalid brush radius (-5, 5)"},
        {"sim.toolLine(1, 1, 5, 5, 300, 5)", "Invalid brush radius (300, 5)"},
        {"sim.decoBrush(1, 1, 1000, 5)", "Invalid brush radius (1000, 5)"},
        {"sim.decoLine(1, 1, 5, 5, 5, -200)", "Invalid brush radius (5, -200)"},
        {"sim.brush(1, 1, 201, 201)", "Invalid brush radius (201, 201)"},
        {"sim.createParts(1, 1, 5, 5, 1, 99)", "Invalid brush id '99'"},
        {"sim.createParts(1, 1, 5, 5, 1, -1)", "Invalid brush id '-1'"},
        {"sim.toolBrush(1, 1, 5, 5, 0, 3000)", "Invalid brush id '3000'"},
        {"sim.toolBox(1, 1, 5, 5, sim.TOOL_WIND + 1)", "Invalid tool id '9'"},
        {"sim.toolBrush(1, 1, 5, 5, -1)", "Invalid tool id '-1'"},
        {"sim.toolLine(1, 1, 5, 5, 5, 5, sim.TOOL_WIND + 1)", "Invalid tool id '9'"},
        {"sim.createWalls(1, 1, 0, 0, 19)", "Unrecognised wall id '19'"},
        {"sim.floodWalls(1, 1, -1)", "Unrecognised wall id '-1'"},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(ErrorOf(c.call), c.error) << c.call;
        // An error leaves the function early, and on that way too the shared brush must end up
        // with its own radius.
        EXPECT_EQ(brush->GetRadius(), radius) << c.call;
    }
    EXPECT_EQ(sim->elementCount[PT_DUST], 13);
    // The limit itself is allowed.
    EXPECT_EQ(Eval("sim.createParts(100, 100, 200, 200, 0)"), "0");
    // Element 0 erases, and a radius of 200 around the same centre covers all 13 particles drawn
    // before.
    EXPECT_EQ(sim->elementCount[PT_DUST], 0);
    EXPECT_EQ(brush->GetRadius(), radius);
    // The wind tool's number does nothing in the brush and box forms.
    EXPECT_EQ(Eval("sim.toolBrush(10, 10, 5, 5, sim.TOOL_WIND), sim.toolBox(1, 1, 9, 9, sim.TOOL_WIND)"), "0, 0");
    EXPECT_EQ(Eval("sim.floodWalls(10, 10, 4)"), "0");
}

TEST_F(LuaSimulationTest, ToolLineWithTheWindToolKeepsItsStrength)
{
    Tool *wind = model->GetToolFromIdentifier("DEFAULT_UI_WIND");
    ASSERT_NE(wind, nullptr);
    // The 5 at the end of the script call is a strength for that one line. The tool object is
    // shared, so its own strength has to be in place again afterwards.
    const float strength = wind->strength;
    EXPECT_EQ(Exec("sim.toolLine(100, 100, 140, 100, 3, 3, sim.TOOL_WIND, 0, 5)"), "");
    EXPECT_EQ(wind->strength, strength);
    // Cells are 4 pixels wide, 612 / 153, so cell 25,25 holds the line's start at 100,100. The
    // line runs to the right, hence a positive velocity.
    EXPECT_GT(sim->air->velocityX[25][25], 0.0f);
}

TEST_F(LuaSimulationTest, ModesAreRangeChecked)
{
    const struct
    {
        const char *call;
        const char *error;
    } cases[] = {
        {"sim.gravityMode(3)", "Invalid gravity mode (3)"},
        {"sim.gravityMode(-1)", "Invalid gravity mode (-1)"},
        {"sim.airMode(5)", "Invalid air mode (5)"},
        {"sim.airMode(-2147483648)", "Invalid air mode (-2147483648)"},
        {"sim.gspeed(0)", "GSPEED must be at least 1"},
        {"sim.framerender(-1)", "Can't simulate a negative number of frames"},
        {"sim.elementCount(512)", "Invalid element ID (512)"},
        {"sim.elementCount(-1)", "Invalid element ID (-1)"},
        {"sim.can_move(1, 512)", "Invalid element ID (512)"},
        {"sim.can_move(-1, 512)", "Invalid element ID (-1)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorOf(c.call), c.error) << c.call;
    // The refused calls changed nothing. The script below then sets gravity mode 2 and air mode 4,
    // the highest values accepted, since 3 and 5 were turned down.
    EXPECT_EQ(sim->gravityMode, 0);
    EXPECT_EQ(sim->air->airMode, 0);
    EXPECT_EQ(Exec("sim.gravityMode(2); sim.airMode(4); sim.gspeed(3); sim.framerender(0); sim.waterEqualisation(1)"),
              "");
    EXPECT_EQ(Eval("sim.gravityMode(), sim.airMode(), sim.gspeed(), sim.framerender(), sim.waterEqualization()"),
              "2, 4, 3, 0, 1");
    EXPECT_EQ(Exec("sim.ambientAirTemp(300)"), "");
    EXPECT_EQ(sim->air->ambientAirTemp, 300.0f);
    EXPECT_EQ(Exec("sim.ambientAirTemp(nil)"), "");
    // An explicit nil restores the default, which is R_TEMP, 22, plus 273.15.
    EXPECT_EQ(sim->air->ambientAirTemp, 295.15f);
    EXPECT_EQ(Exec("sim.edgeMode(1)"), "");
    EXPECT_EQ(Eval("sim.edgeMode()"), "1");
    // Unlike the gravity and air modes, an edge mode out of range raises no error: the call is
    // ignored and 1 stays.
    EXPECT_EQ(Exec("sim.edgeMode(7)"), "");
    EXPECT_EQ(Eval("sim.edgeMode()"), "1");
    EXPECT_EQ(Exec("sim.can_move(1, 2, 0x1FF)"), "");
    // 0x1FF is 511 and reads back as 255, the largest value 8 bits can hold.
    EXPECT_EQ(Eval("sim.can_move(1, 2)"), "255");
    EXPECT_EQ(Eval("sim.elementCount()"), std::to_string(sim->elementCount[0]));
}

TEST_F(LuaSimulationTest, DecorationColourCrossesAsSigned32Bits)
{
    // Colours are packed as alpha, red, green, blue and read as signed. Three arguments take alpha
    // as 255, so (255, 0, 0) is 0xFFFF0000, or -65536. Components are clamped: 300 becomes 255 and
    // -5 becomes 0, giving 0x00FF0000, or 16711680. (1, 2, 3, 4) is 0x04010203, or 67174915. After
    // nil the value of the row before is still read.
    const struct
    {
        const char *set;
        const char *get;
    } cases[] = {
        {"sim.decoColour(255, 0, 0)", "-65536"},
        {"sim.decoColour(300, -5, 0, 0)", "16711680"},
        {"sim.decoColour(0x80102030)", "-2146426832"},
        {"sim.decoColour(-65536)", "-65536"},
        {"sim.decoColour(nil)", "-65536"},
        {"sim.decoColour(0/0)", "0"},
        {"sim.decoColor(1, 2, 3, 4)", "67174915"},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(Exec(c.set), "") << c.set;
        EXPECT_EQ(Eval("sim.decoColour()"), c.get) << c.set;
    }
}

TEST_F(LuaSimulationTest, ResetPressureClearsTheCellsItNames)
{
    // With no arguments the whole grid is cleared, with only a column a single cell in row 0.
    // Negative numbers count by their size: (-3, -2, 2, 2) starts at 3,2, and a width of -10 from
    // column 150 is clipped at the last column. -2147483648 has no positive counterpart in 32 bits
    // and must still end up in the grid.
    const struct
    {
        const char *call;
        int x1, y1, x2, y2; // cleared cells, inclusive
    } cases[] = {
        {"sim.resetPressure()", 0, 0, CELL_COLUMNS - 1, CELL_ROWS - 1},
        {"sim.resetPressure(5)", 5, 0, 5, 0},
        {"sim.resetPressure(-3, -2, 2, 2)", 3, 2, 4, 3},
        {"sim.resetPressure(150, 94, -10, 100)", 150, 94, CELL_COLUMNS - 1, CELL_ROWS - 1},
        {"sim.resetPressure(-2147483648, 1e20, 2147483647, -2147483648)", CELL_COLUMNS - 1, 0, CELL_COLUMNS - 1,
         CELL_ROWS - 1},
    };
    for (const auto &c : cases)
    {
        // Filled anew for each call, so cells cleared by the call before cannot pass for cleared
        // by this one.
        for (auto &row : sim->air->pressure)
            for (float &cell : row)
                cell = 1.0f;
        EXPECT_EQ(Exec(c.call), "") << c.call;
        int wrong = 0;
        for (int y = 0; y < CELL_ROWS; y++)
            for (int x = 0; x < CELL_COLUMNS; x++)
            {
                const bool inside = x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
                // Counts a cell that was cleared outside the rectangle as well as one left alone
                // inside it. The sum gives one report per call and not one for each of 14688
                // cells.
                wrong += (sim->air->pressure[y][x] == 0.0f) != inside;
            }
        EXPECT_EQ(wrong, 0) << c.call;
    }
}

TEST_F(LuaSimulationTest, ResetTempReachesTheHighestParticle)
{
    const int a = Dust(10, 10), b = Dust(20, 10);
    sim->parts[a].temp = sim->parts[b].temp = 1000.0f;
    EXPECT_EQ(Exec("sim.resetTemp()"), "");
    EXPECT_EQ(sim->parts[a].temp, sim->elements[PT_DUST].Temperature);
    // b was created last, so a loop that stopped one slot short would leave it at 1000.
    EXPECT_EQ(sim->parts[b].temp, sim->elements[PT_DUST].Temperature);
}

TEST_F(LuaSimulationTest, StampsLoadByNameOrPositionAndDelete)
{
    // This object is shared by the whole process, so the stamp added here is deleted at the end of
    // the case; left behind, it would shift counts and positions for others.
    Client &stamps = Client::Instance();
    Dust(10, 10);
    std::unique_ptr<GameSave> save = sim->BuildSave(0, 0, 20, 20, false);
    ASSERT_TRUE(save);
    const ByteString id = stamps.AddStamp(save.get());
    ASSERT_FALSE(id.empty());
    const std::string name(id.c_str());
    // Empties the field, so the counts below come from the loaded stamps alone.
    sim->Clear();

    EXPECT_EQ(Eval("sim.loadStamp('" + name + "', 100, 100)"), "1");
    EXPECT_EQ(sim->elementCount[PT_DUST], 1);
    // The dust sat at 10,10 in an area saved from 0,0, so loading at 100,100 puts it at 110,110.
    EXPECT_TRUE(sim->pmap[110][110]);
    EXPECT_EQ(Eval("sim.loadStamp(0, 200, 100)"), "1"); // the newest stamp is at position 0
    EXPECT_EQ(sim->elementCount[PT_DUST], 2);
    // An unknown name or an argument of the wrong type gives nil, while a position outside the
    // list is an error.
    EXPECT_EQ(Eval("sim.loadStamp('no such stamp'), sim.loadStamp({})"), "nil, nil");
    const std::string count = std::to_string(stamps.GetStampsCount());
    // Positions run from 0 to count - 1, so the count itself is the first one refused.
    EXPECT_EQ(ErrorOf("sim.loadStamp(" + count + ")"), "Invalid stamp ID: " + count);
    EXPECT_EQ(ErrorOf("sim.loadStamp(-1)"), "Invalid stamp ID: -1");
    EXPECT_EQ(Eval("sim.deleteStamp('no such stamp')"), "-1");
    EXPECT_EQ(ErrorOf("sim.deleteStamp(" + count + ")"), "Invalid stamp ID: " + count);
    // A successful delete returns no value, an unknown name gives -1. The load that follows shows
    // that the name is gone.
    EXPECT_EQ(Eval("sim.deleteStamp('" + name + "')"), "");
    EXPECT_EQ(Eval("sim.loadStamp('" + name + "')"), "nil");
}

TEST_F(LuaSimulationTest, GameScreenFunctionsNeedTheGameScreen)
{
    // No game screen exists in this test program's fixture, so these calls have to end in a Lua
    // error.
    for (const char *call : {"sim.saveStamp()", "sim.loadSave(1)", "sim.reloadSave()", "sim.adjustCoords(1, 2)",
                             "sim.takeSnapshot()"})
        EXPECT_EQ(ErrorOf(call), "No game screen") << call;
    // Not every function needs the screen: this one returns no value without it, and clearSim
    // below does its work.
    EXPECT_EQ(Eval("sim.getSaveID()"), "");
    Dust();
    EXPECT_EQ(Exec("sim.clearSim()"), "");
    // Adding the two lets one line check both, given that neither count is negative.
    EXPECT_EQ(sim->particleCount + sim->elementCount[PT_DUST], 0);
}

/*
 * Applies each simulation tool directly to a field and checks what one stroke changes and what it
 * returns. The tools come from BuildSimToolTable and are indexed by their TOOL_ ids, so the
 * table's order matters to every test that uses one. Heat and cool act on the particle passed in,
 * the air and gravity tools on the cell under the pixel, and the mixer on the particle map and
 * records, which Place fills in. No frame is run between strokes.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include "core/RandomGenerator.h"
#include "sim/Air.h"
#include "sim/SimTool.h"
#include "sim/Simulation.h"

namespace
{
class SimToolTest : public ::testing::Test
{
protected:
    std::unique_ptr<Simulation> sim = std::make_unique<Simulation>();
    std::vector<std::unique_ptr<SimTool>> tools = BuildSimToolTable();

    void SetUp() override { sim->Seed(99); }

    // Places a particle directly (position map and record), outside the creation rules.
    int Place(int type, int x, int y, int slot)
    {
        // The record and its map entry are written together and must agree. The caller picks a
        // distinct slot for each particle; the free list and the element counts are left as they
        // were, so this suits only tests that don't step the field.
        Particle &p = sim->parts[slot];
        p = Particle();
        p.type = type;
        p.x = float(x);
        p.y = float(y);
        p.temp = 300.0f;
        sim->pmap[y][x] = PMAP(slot, type);
        return slot;
    }
};
}

TEST_F(SimToolTest, TableHoldsTheEightToolsInIdOrder)
{
    struct Row
    {
        const char *name;
        int colour;
        const char *description;
    } rows[] = {
        {"HEAT", 0xFFDD00, "Heats the targeted element."},
        {"COOL", 0x00DDFF, "Cools the targeted element."},
        {"AIR", 0xFFFFFF, "Air, creates airflow and pressure."},
        {"VAC", 0x303030, "Vacuum, reduces air pressure."},
        {"PGRV", 0xCCCCFF, "Creates a short-lasting gravity well."},
        {"NGRV", 0xAACCFF, "Creates a short-lasting negative gravity well."},
        {"MIX", 0xFFD090, "Mixes particles."},
        {"CYCL", 0x132F5B, "Cyclone, produces swirling air currents"},
    };
    // Fatal, because the loop and the other tests index the table without checking its size.
    ASSERT_EQ(tools.size(), 8u);
    for (int id = 0; id < 8; id++)
    {
        SCOPED_TRACE(rows[id].name);
        EXPECT_EQ(tools[id]->Name, ByteString(rows[id].name));
        EXPECT_EQ(tools[id]->Identifier, ByteString("DEFAULT_TOOL_") + rows[id].name);
        EXPECT_EQ(tools[id]->Colour, rows[id].colour);
        EXPECT_TRUE(tools[id]->Description == String(rows[id].description));
    }
    // The base class is a tool without effect: applying it returns 0 even with a valid field.
    SimTool base;
    EXPECT_EQ(base.Identifier, ByteString("DEFAULT_TOOL_INVALID"));
    EXPECT_EQ(base.Apply(sim.get(), nullptr, 10, 10, 10, 10, 1.0f), 0);
}

TEST_F(SimToolTest, HeatAndCoolChangeTemperatureWithinTheLimits)
{
    // A stroke shifts the temperature by 2 x strength, or 0.1 x strength for PUMP and GPMP, and
    // the result is held within 0 and 99999: 99998.5 + 2 ends at 99999, 1 - 2 at 0. A negative
    // strength turns heating into cooling, so 300 becomes 298.
    struct Case
    {
        int tool, type;
        float before, strength, after;
    } cases[] = {
        {TOOL_HEAT, PT_DUST, 300.0f, 1.0f, 302.0f},
        {TOOL_HEAT, PT_DUST, 99998.5f, 1.0f, 99999.0f},
        {TOOL_COOL, PT_DUST, 1.0f, 1.0f, 0.0f},
        {TOOL_COOL, PT_DUST, 300.0f, 2.5f, 295.0f},
        {TOOL_HEAT, PT_PUMP, 300.0f, 1.0f, 300.0f + 0.1f},
        {TOOL_COOL, PT_GPMP, 300.0f, 1.0f, 300.0f - 0.1f},
        {TOOL_HEAT, PT_DUST, 300.0f, -1.0f, 298.0f},
        {TOOL_HEAT, PT_DUST, 300.0f, NAN, 300.0f}, // refused
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "tool " << c.tool << " type " << c.type << " from " << c.before);
        Particle p = Particle();
        p.type = c.type;
        p.temp = c.before;
        tools[c.tool]->Apply(sim.get(), &p, 50, 50, 50, 50, c.strength);
        EXPECT_EQ(p.temp, c.after);
    }
    // Without a particle there is nothing to heat or cool, and the tool reports 0.
    EXPECT_EQ(tools[TOOL_HEAT]->Apply(sim.get(), nullptr, 50, 50, 50, 50, 1.0f), 0);
    EXPECT_EQ(tools[TOOL_COOL]->Apply(sim.get(), nullptr, 50, 50, 50, 50, 1.0f), 0);
}

TEST_F(SimToolTest, AirAndVacuumChangeTheCellPressure)
{
    float expected = 0.0f;
    for (int i = 0; i < 100; i++)
    {
        EXPECT_EQ(tools[TOOL_AIR]->Apply(sim.get(), nullptr, 101, 98, 100, 100, 1.0f), 1);
        // Summed in the same float steps as the tool takes, so that the exact comparison below
        // holds; a single 100 x 0.05 could round differently.
        expected += 0.05f;
    }
    EXPECT_EQ(sim->air->pressure[98 / 4][101 / 4], expected);
    EXPECT_NEAR(expected, 5.0f, 1e-4);

    // Pressure is capped at 256 either way: 255.99 + 0.05 would be 256.04. The vacuum stroke at
    // (41, 43) still falls in cell [10][10], as both coordinates are divided by 4 and rounded
    // down.
    sim->air->pressure[10][10] = 255.99f;
    tools[TOOL_AIR]->Apply(sim.get(), nullptr, 40, 40, 40, 40, 1.0f);
    EXPECT_EQ(sim->air->pressure[10][10], 256.0f);
    sim->air->pressure[10][10] = -255.99f;
    tools[TOOL_VAC]->Apply(sim.get(), nullptr, 41, 43, 40, 40, 1.0f);
    EXPECT_EQ(sim->air->pressure[10][10], -256.0f);
    // Pixel (40, 44) is one row further down, in cell [11][10]; strength 2 takes away 2 x 0.05.
    sim->air->pressure[11][10] = 1.0f;
    tools[TOOL_VAC]->Apply(sim.get(), nullptr, 40, 44, 40, 40, 2.0f);
    EXPECT_FLOAT_EQ(sim->air->pressure[11][10], 0.9f);
}

TEST_F(SimToolTest, GravityToolsSetTheCellMass)
{
    // The mass is overwritten, not added to: 123 gives way to 5 x 2 = 10, and the negative tool
    // then leaves -5, not 10 - 5. The grid is flat, row by row, so pixel (30, 20) is row 5, column
    // 7.
    sim->gravMap[(20 / 4) * CELL_COLUMNS + 30 / 4] = 123.0f;
    EXPECT_EQ(tools[TOOL_PGRV]->Apply(sim.get(), nullptr, 30, 20, 0, 0, 2.0f), 1);
    EXPECT_EQ(sim->gravMap[(20 / 4) * CELL_COLUMNS + 30 / 4], 10.0f);
    EXPECT_EQ(tools[TOOL_NGRV]->Apply(sim.get(), nullptr, 30, 20, 0, 0, 1.0f), 1);
    EXPECT_EQ(sim->gravMap[(20 / 4) * CELL_COLUMNS + 30 / 4], -5.0f);
}

TEST_F(SimToolTest, CycloneTurnsTheAirClockwise)
{
    // Rows count downwards, so a positive vy means down. Only a pixel with both coordinates
    // divisible by 4 acts, so a brush covering a whole cell pushes its air once and not 16 times.
    struct Case
    {
        int x, y;
        float vx, vy; // added velocity; 0/0 where nothing happens
    } cases[] = {
        {100, 96, 0.0625f, 0.0f},   // above the centre: to the right
        {104, 100, 0.0f, 0.0625f},  // right of the centre: down
        {100, 104, -0.0625f, 0.0f}, // below: to the left
        {96, 100, 0.0f, -0.0625f},  // left: up
        {101, 96, 0.0f, 0.0f},      // not a cell corner
        {100, 100, 0.0f, 0.0f},     // the centre
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        // The tool adds to the velocity already there, so each case needs still air.
        sim->air->ClearFields();
        // The return value is 1 even at the centre and off a corner, where no air is moved.
        EXPECT_EQ(tools[TOOL_CYCL]->Apply(sim.get(), nullptr, c.x, c.y, 100, 100, 1.0f), 1);
        EXPECT_NEAR(sim->air->velocityX[c.y / 4][c.x / 4], c.vx, 1e-6);
        EXPECT_NEAR(sim->air->velocityY[c.y / 4][c.x / 4], c.vy, 1e-6);
    }
    // The added velocity has length 0.0625 x strength in any direction.
    sim->air->ClearFields();
    tools[TOOL_CYCL]->Apply(sim.get(), nullptr, 88, 92, 100, 100, 2.0f);
    EXPECT_NEAR(std::hypot(sim->air->velocityX[23][22], sim->air->velocityY[23][22]), 0.125f, 1e-6);
    // This cell lies up and to the left of the centre, so its push has a rightward part, which at
    // strength 1000 would carry 255.99 well past the cap.
    sim->air->velocityX[23][22] = 255.99f;
    tools[TOOL_CYCL]->Apply(sim.get(), nullptr, 88, 92, 100, 100, 1000.0f);
    EXPECT_LE(sim->air->velocityX[23][22], 256.0f);
}

TEST_F(SimToolTest, MixSwapsOnlyParticlesOfTheSameKind)
{
    // A 10 x 10 block of DUST with one grain of SAND in the middle: mixing moves the SAND around.
    int slot = 0;
    for (int y = 95; y < 105; y++)
        for (int x = 95; x < 105; x++)
            Place(x == 100 && y == 100 ? PT_SAND : PT_DUST, x, y, slot++);
    // Apply returns 1 for a swap and 0 otherwise, so the sum counts the swaps.
    int swaps = 0;
    for (int i = 0; i < 5000; i++)
        swaps += tools[TOOL_MIX]->Apply(sim.get(), nullptr, 100, 100, 100, 100, 1.0f);
    EXPECT_GT(swaps, 0);
    // Every swap keeps the map and the records in step.
    for (int y = 95; y < 105; y++)
        for (int x = 95; x < 105; x++)
        {
            // Each entry must lead to a record standing on that very pixel; a swap that exchanged
            // only the entries or only the coordinates would fail here. Slot 0 is in use too, but
            // its entry isn't 0, as it also holds the type.
            int r = sim->pmap[y][x];
            ASSERT_NE(r, 0);
            ASSERT_EQ(int(sim->parts[ID(r)].x), x);
            ASSERT_EQ(int(sim->parts[ID(r)].y), y);
        }
}

TEST_F(SimToolTest, MixLeavesMismatchedKindsAlone)
{
    struct Case
    {
        const char *what;
        int centre, around;
        float strength;
    } cases[] = {
        {"granular beside liquid", PT_DUST, PT_WATR, 1.0f},
        {"solid", PT_METL, PT_METL, 1.0f},
        {"tiny strength", PT_DUST, PT_DUST, 0.001f},
        {"negative strength", PT_DUST, PT_DUST, -4.0f},
        {"NaN strength", PT_DUST, PT_DUST, NAN},
        {"infinite strength", PT_DUST, PT_DUST, INFINITY},
        {"huge strength", PT_DUST, PT_DUST, 3e38f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // Every case fills slots from 0 again, so the last block has to go first.
        sim->Clear();
        int slot = 0;
        for (int y = 95; y < 105; y++)
            for (int x = 95; x < 105; x++)
                Place(x == 100 && y == 100 ? c.centre : c.around, x, y, slot++);
        std::vector<int> before(&sim->pmap[0][0], &sim->pmap[0][0] + XRES * YRES);
        int swaps = 0;
        for (int i = 0; i < 3000; i++)
            swaps += tools[TOOL_MIX]->Apply(sim.get(), nullptr, 100, 100, 100, 100, c.strength);
        // A particle may be "swapped" with itself; nothing may actually move.
        EXPECT_TRUE(std::equal(before.begin(), before.end(), &sim->pmap[0][0]));
        // Written as a negated comparison so that NaN, for which any comparison is false, is
        // caught together with 0.001 and -4. The two cases of strength 1 are exempt, since a
        // self-swap may be counted there.
        if (!(c.strength >= 0.01f) || std::isinf(c.strength) || c.strength > 1e30f)
        {
            EXPECT_EQ(swaps, 0);
        }
    }
    sim->Clear();
    EXPECT_EQ(tools[TOOL_MIX]->Apply(sim.get(), nullptr, 100, 100, 100, 100, 1.0f), 0) << "empty pixel";
}

/*
 * Runs the air grid of a bare Simulation, with no model or client, and checks pressure, velocity
 * and ambient heat after one or more steps. Air belongs to the Simulation and takes fans, gravity
 * mode and particles from it, so the tests write those fields and the grids directly, call an
 * update and read the same arrays back. The grids are indexed [row][column], and a cell covers 4
 * by 4 positions. The heat step also writes vertical velocity, which ties the two halves together.
 * Tests of heat call FillAirHeat first, since the fixture clears only the fields and the blocking
 * maps.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <memory>
#include "core/RandomGenerator.h"
#include "sim/Air.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"

namespace
{
// Every test has its own Simulation. air refers into it, so sim must stay declared first: members
// are initialised in the order of their declaration.
class AirTest : public ::testing::Test
{
protected:
    std::unique_ptr<Simulation> sim = std::make_unique<Simulation>();
    Air &air = *sim->air;

    void SetUp() override
    {
        // A fixed seed makes random draws, such as those for heat conduction, the same in each
        // run.
        sim->Seed(1234);
        air.ClearFields();
        std::memset(air.blockAir, 0, sizeof(air.blockAir));
        std::memset(air.blockAirHeat, 0, sizeof(air.blockAirHeat));
    }

    // The parameter is a reference to the whole array, which keeps the grid's dimensions in its
    // type. The comparison is exact: the smallest remainder counts as non-zero, while a negative
    // zero still counts as zero.
    bool AllZero(float (&grid)[CELL_ROWS][CELL_COLUMNS])
    {
        for (auto &row : grid)
            for (float v : row)
                if (v != 0.0f)
                    return false;
        return true;
    }
};
}

TEST_F(AirTest, KernelIsANormalisedGaussian)
{
    // Weight exp(-2 (dx^2 + dy^2)), normalised to a sum of 1: the same in every direction.
    const double norm = 1.0 + 4.0 * std::exp(-2.0) + 4.0 * std::exp(-4.0);
    float sum = 0.0f;
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++)
        {
            // The squared distance is 0 in the centre, 1 at the sides and 2 in the corners. The
            // weights 1, 0.1353 and 0.0183 divided by the norm of about 1.6146 give 0.619, 0.0838
            // and 0.0113.
            const int d2 = (i - 1) * (i - 1) + (j - 1) * (j - 1);
            EXPECT_NEAR(air.kernel[j][i], std::exp(-2.0 * d2) / norm, 1e-6) << i << "," << j;
            // Symmetry is compared exactly, across the diagonal here and through the centre below;
            // a lopsided kernel would make still air drift one way.
            EXPECT_EQ(air.kernel[j][i], air.kernel[i][j]) << i << "," << j;
            EXPECT_EQ(air.kernel[j][i], air.kernel[2 - j][2 - i]) << i << "," << j;
            sum += air.kernel[j][i];
        }
    EXPECT_NEAR(sum, 1.0f, 1e-6);
}

TEST_F(AirTest, PressureSpreadsWithVelocitiesPointingOutward)
{
    const int x0 = 70, y0 = 40;
    air.pressure[y0][x0] = 10.0f;
    air.UpdateAir();

    EXPECT_LT(air.pressure[y0][x0], 10.0f);
    EXPECT_GT(air.pressure[y0][x0], 0.0f);
    struct Case
    {
        int dx, dy;
        // A 0 means that the component is not checked for this neighbour.
        int signX, signY; // expected sign of the velocity components
    } cases[] = {{1, 0, 1, 0}, {-1, 0, -1, 0}, {0, 1, 0, 1}, {0, -1, 0, -1}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "neighbour " << c.dx << "," << c.dy);
        int x = x0 + c.dx, y = y0 + c.dy;
        EXPECT_GT(air.pressure[y][x], 0.0f);
        EXPECT_LT(air.pressure[y][x], air.pressure[y0][x0]);
        if (c.signX)
        {
            EXPECT_GT(air.velocityX[y][x] * c.signX, 0.0f);
        }
        if (c.signY)
        {
            EXPECT_GT(air.velocityY[y][x] * c.signY, 0.0f);
        }
    }
    // Symmetric source, symmetric flow.
    EXPECT_FLOAT_EQ(air.velocityX[y0][x0 + 1], -air.velocityX[y0][x0 - 1]);
    // Mirrored cells must have opposite velocities of the same size, and the next check sees that
    // both axes are treated alike.
    EXPECT_FLOAT_EQ(air.velocityY[y0 + 1][x0], -air.velocityY[y0 - 1][x0]);
    EXPECT_FLOAT_EQ(air.pressure[y0][x0 + 1], air.pressure[y0 + 1][x0]);
    // Nothing reaches beyond the kernel and the gradient in one step.
    EXPECT_EQ(air.pressure[y0][x0 + 4], 0.0f);
}

TEST_F(AirTest, BlockedColumnKeepsTheFarSideStill)
{
    for (int y = 0; y < CELL_ROWS; y++)
        air.blockAir[y][50] = 1;
    // The high pressure lies five columns left of the wall and gets 100 steps to find a way
    // through.
    for (int y = 30; y < 60; y++)
        air.pressure[y][45] = 50.0f;
    for (int step = 0; step < 100; step++)
        air.UpdateAir();
    float nearSide = 0.0f;
    for (int y = 0; y < CELL_ROWS; y++)
    {
        nearSide += std::fabs(air.pressure[y][49]);
        for (int x = 51; x < CELL_COLUMNS; x++)
        {
            // Exactly zero, without tolerance, since even a tiny leak would grow over time. ASSERT
            // stops at the first bad cell instead of reporting thousands.
            ASSERT_EQ(air.pressure[y][x], 0.0f) << x << "," << y;
            ASSERT_EQ(air.velocityX[y][x], 0.0f) << x << "," << y;
            ASSERT_EQ(air.velocityY[y][x], 0.0f) << x << "," << y;
        }
    }
    // The near side must still hold air, otherwise the zeros behind the wall would prove nothing.
    EXPECT_GT(nearSide, 0.0f);
}

TEST_F(AirTest, AirDoesNotFlowIntoAWalledBox)
{
    // A closed box of blocked cells in a strong wind: the inside stays still.
    for (int x = 60; x <= 70; x++)
        air.blockAir[30][x] = air.blockAir[40][x] = 1;
    for (int y = 30; y <= 40; y++)
        air.blockAir[y][60] = air.blockAir[y][70] = 1;
    for (int step = 0; step < 200; step++)
    {
        // The wind is written again before each step because it would otherwise die down on its
        // way to the box, whose left wall is 20 columns away.
        for (int y = 20; y < 50; y++)
            air.velocityX[y][40] = 5.0f; // a fast flow towards the box, above the advection threshold
        air.UpdateAir();
    }
    // Only the inner cells are checked, rows 31 to 39 and columns 61 to 69; the walls themselves
    // are left out.
    for (int y = 31; y < 40; y++)
        for (int x = 61; x < 70; x++)
        {
            ASSERT_EQ(air.pressure[y][x], 0.0f);
            ASSERT_EQ(air.velocityX[y][x], 0.0f);
        }
}

TEST_F(AirTest, WallsNeitherLeakNorSmearPressure)
{
    // Still air at one pressure inside a closed box stays as it is: blocked neighbours count as the cell
    // itself in the smoothing, so the cells along the walls keep their pressure too.
    for (int x = 60; x <= 80; x++)
        air.blockAir[30][x] = air.blockAir[41][x] = 1;
    for (int y = 30; y <= 41; y++)
        air.blockAir[y][60] = air.blockAir[y][80] = 1;
    // Fills the inside right up to the walls, so no pressure difference exists that could start a
    // flow.
    for (int y = 31; y <= 40; y++)
        for (int x = 61; x <= 79; x++)
            air.pressure[y][x] = 10.0f;
    for (int step = 0; step < 5; step++)
        air.UpdateAir();
    for (int y = 31; y <= 40; y++)
        for (int x = 61; x <= 79; x++)
        {
            // Repeated smoothing may round the pressure slightly, hence its tolerance, but equal
            // pressures must produce exactly no velocity.
            ASSERT_NEAR(air.pressure[y][x], 10.0f, 1e-4) << x << "," << y;
            ASSERT_EQ(air.velocityX[y][x], 0.0f) << x << "," << y;
            ASSERT_EQ(air.velocityY[y][x], 0.0f) << x << "," << y;
        }
    EXPECT_EQ(air.pressure[20][70], 0.0f);
}

TEST_F(AirTest, FrozenModeChangesNothingNotEvenTheEdges)
{
    air.airMode = 4;
    // A corner cell, where an ordinary step would take off the edge loss; its unchanged value
    // shows that this mode skips that too.
    air.pressure[0][0] = 7.0f;
    air.velocityX[40][70] = 3.0f;
    air.pressure[40][70] = 9.0f;
    air.UpdateAir();
    EXPECT_EQ(air.pressure[0][0], 7.0f);
    EXPECT_EQ(air.velocityX[40][70], 3.0f);
    EXPECT_EQ(air.pressure[40][70], 9.0f);
}

TEST_F(AirTest, EdgesLoseAir)
{
    // The corner is scaled twice by the edge loss before the step moves anything.
    air.pressure[0][0] = 10.0f;
    // This cell touches one edge and the corner touches two. Both start at 10, so after the step
    // the corner must be the lower one.
    air.pressure[40][0] = 10.0f;
    air.UpdateAir();
    EXPECT_LT(air.pressure[0][0], air.pressure[40][0]);
    EXPECT_LT(air.pressure[40][0], 10.0f);
}

TEST_F(AirTest, AirModesSwitchOffPressureOrVelocity)
{
    struct Case
    {
        int mode;
        // What must be zero after each step. Mode 3 combines the effects of modes 1 and 2.
        bool pressureOff, velocityOff;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.mode);
        // Clears what the previous mode left behind, which could otherwise keep a field non-zero.
        air.ClearFields();
        air.airMode = c.mode;
        // Both fields get a source, so that the one still switched on has something to show when
        // the other can no longer feed it.
        air.pressure[40][70] = 10.0f;
        air.velocityX[20][20] = 2.0f;
        for (int step = 0; step < 3; step++)
        {
            air.UpdateAir();
            // Compared in both directions: a field that is switched off must be all zero, and one
            // that is on must not be.
            EXPECT_EQ(AllZero(air.pressure), c.pressureOff);
            EXPECT_EQ(AllZero(air.velocityX), c.velocityOff);
        }
    }
}

TEST_F(AirTest, FanAddsItsVelocityEveryStepUpToTheLimit)
{
    sim->wallMap[40][70] = 5; // DEFAULT_WL_FAN
    sim->fanVelocityX[40][70] = 1.0f;
    sim->fanVelocityY[40][70] = -0.5f;
    air.UpdateAir();
    // The cell holds exactly the fan's value after one step from still air, so the fan is added
    // after the smoothing, which would have spread part of it.
    EXPECT_EQ(air.velocityX[40][70], 1.0f);
    EXPECT_EQ(air.velocityY[40][70], -0.5f);

    sim->fanVelocityX[40][70] = 1000.0f;
    air.UpdateAir();
    // The sum would be far above 1000 but is cut to 256, the limit for each component.
    EXPECT_EQ(air.velocityX[40][70], 256.0f);
    for (int step = 0; step < 10; step++)
        air.UpdateAir();
    for (auto &row : air.velocityX)
        for (float v : row)
            ASSERT_LE(std::fabs(v), 256.0f);
    sim->wallMap[40][70] = 0;
}

TEST_F(AirTest, NegateClearAndFill)
{
    air.pressure[3][4] = 2.5f;
    air.velocityX[3][4] = -1.0f;
    air.velocityY[3][4] = 0.0f;
    air.NegateFields();
    EXPECT_EQ(air.pressure[3][4], -2.5f);
    EXPECT_EQ(air.velocityX[3][4], 1.0f);
    EXPECT_TRUE(std::signbit(air.velocityY[3][4])); // the sign bit flips even on zero
    air.ClearFields();
    EXPECT_TRUE(AllZero(air.pressure));
    air.ambientAirTemp = 300.0f;
    air.FillAirHeat();
    EXPECT_EQ(air.ambientHeat[50][50], 300.0f);
    // The heat of the previous step is filled as well, down to the last cell of the grid, so the
    // next step does not start from stale values.
    EXPECT_EQ(sim->Internals().previousAmbientHeat[95][152], 300.0f);
}

TEST_F(AirTest, AmbientHeatHoldsTheEdgesAndSpreads)
{
    air.ambientAirTemp = 295.15f;
    air.FillAirHeat();
    air.ambientHeat[0][10] = 1000.0f;  // an edge cell: reset before the step
    air.ambientHeat[94][80] = 1000.0f; // likewise
    air.ambientHeat[40][70] = 1000.0f;
    air.UpdateAirHeat();
    // The held border is two cells wide at the left and top, three at the right and bottom. The
    // heat put into rows 0 and 94 must be gone without having warmed its neighbours.
    for (int y = 0; y < CELL_ROWS; y++)
        for (int x : {0, 1, 150, 151, 152})
            ASSERT_NEAR(air.ambientHeat[y][x], 295.15f, 1e-3) << x << "," << y;
    for (int x = 0; x < CELL_COLUMNS; x++)
        for (int y : {0, 1, 93, 94, 95})
            ASSERT_NEAR(air.ambientHeat[y][x], 295.15f, 1e-3) << x << "," << y;
    EXPECT_LT(air.ambientHeat[40][70], 1000.0f);
    EXPECT_GT(air.ambientHeat[40][71], 295.15f);
    EXPECT_GT(air.ambientHeat[39][70], 295.15f);
}

TEST_F(AirTest, InsulatedCellsKeepTheirNeighboursCold)
{
    air.FillAirHeat();
    air.ambientHeat[40][70] = 1000.0f;
    // Closes the ring on all eight sides. The corners are needed too, because the kernel also
    // takes in diagonal neighbours.
    for (int y = 39; y <= 41; y++)
        for (int x = 69; x <= 71; x++)
            if (x != 70 || y != 40)
                air.blockAirHeat[y][x] = 8;
    for (int step = 0; step < 20; step++)
        air.UpdateAirHeat();
    // Two cells from the source, just outside the ring; after 20 steps no heat may have crossed
    // it.
    EXPECT_NEAR(air.ambientHeat[40][72], air.ambientAirTemp, 1e-3);
    EXPECT_NEAR(air.ambientHeat[38][70], air.ambientAirTemp, 1e-3);
    EXPECT_NEAR(air.ambientHeat[40][70], 1000.0f, 1e-2); // walled in, it keeps its heat
}

TEST_F(AirTest, WarmAirAboveLiftsTheAirOnlyUnderVerticalGravity)
{
    struct Case
    {
        int gravityMode;
        bool blocked;
        // Lift needs both gravity mode 0 and a warm cell that is not insulated; each of the other
        // rows takes away one of the two.
        bool lifts;
    } cases[] = {{0, false, true}, {1, false, false}, {2, false, false}, {0, true, false}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "gravityMode " << c.gravityMode << " blocked " << c.blocked);
        air.ClearFields();
        air.FillAirHeat();
        std::memset(air.blockAirHeat, 0, sizeof(air.blockAirHeat));
        sim->gravityMode = c.gravityMode;
        // Row 39 is directly above row 40, where the velocity is read.
        air.ambientHeat[39][70] = 400.0f;
        if (c.blocked)
            air.blockAirHeat[39][70] = 8;
        air.UpdateAirHeat();
        if (c.lifts)
        {
            // Upward is negative y. With an ambient temperature of 295.15, for example, the excess
            // of 104.85 times 0.00002 would give about -0.0021.
            EXPECT_NEAR(air.velocityY[40][70], -(400.0f - air.ambientAirTemp) * 0.00002f, 1e-7);
        }
        else
        {
            EXPECT_EQ(air.velocityY[40][70], 0.0f);
        }
    }
    sim->gravityMode = 0;
}

TEST_F(AirTest, BlockingMapsFromParticles)
{
    // Whether a particle insulates is drawn at random from its element's HeatConduct. The two
    // extremes take chance out of the test, so the counts below hold for any seed.
    sim->elements[PT_DUST].HeatConduct = 0; // every draw insulates
    sim->elements[PT_METL].HeatConduct = 250; // no draw insulates
    sim->elements[PT_HSWC].HeatConduct = 250;
    struct Placed
    {
        int type;
        float x, y;
        int life;
    };
    // The cell is the position divided by 4: x = 200, y = 40 falls into column 50, row 10. The two
    // PT_HSWC differ only in life, so that is what decides between them.
    std::vector<Placed> placed = {
        {PT_TTAN, 100.0f, 100.0f, 0},                       // cell (25, 25): blocks air and heat
        {PT_HSWC, 200.0f, 40.0f, 0}, {PT_HSWC, 201.0f, 40.0f, 10}, // cell (50, 10): one of them insulates
        {PT_METL, 300.0f, 40.0f, 0},                        // cell (75, 10): conducts
        {PT_DUST, -50.0f, 40.0f, 0}, {PT_DUST, 40.0f, 9000.0f, 0}, {PT_DUST, NAN, 3.0f, 0}, // outside: skipped
    };
    // k % 4 and k / 4 lay the nine particles out over three rows of positions that all fall into
    // the same cell.
    for (int k = 0; k < 9; k++)
        placed.push_back({PT_DUST, 400.0f + (k % 4), 200.0f + (k / 4), 0}); // cell (100, 50): nine insulators
    for (int k = 0; k < 7; k++)
        placed.push_back({PT_DUST, 500.0f, 200.0f, 0}); // cell (125, 50): seven insulators
    // The slots are written directly, without CreatePart, which allows several particles on one
    // spot and positions outside the field or not a number.
    for (size_t k = 0; k < placed.size(); k++)
    {
        sim->parts[k].type = placed[k].type;
        sim->parts[k].x = placed[k].x;
        sim->parts[k].y = placed[k].y;
        sim->parts[k].life = placed[k].life;
    }
    // The slots were filled by hand, so the highest one in use has to be set by hand too, or the
    // last particles would lie beyond the active range.
    sim->lastActiveIndex = int(placed.size()) - 1;
    air.UpdateBlockingMaps();

    EXPECT_EQ(air.blockAir[25][25], 1);
    // A single PT_TTAN sets the full 8 at once, where the dusts need eight particles to get there.
    EXPECT_EQ(air.blockAirHeat[25][25], 8);
    EXPECT_EQ(air.blockAirHeat[10][50], 1);
    EXPECT_EQ(air.blockAirHeat[10][75], 0);
    EXPECT_EQ(air.blockAir[50][100], 0) << "insulators block heat, not air";
    EXPECT_EQ(air.blockAirHeat[50][100], 8) << "the count stops once the cell blocks heat";
    // Seven insulators on one spot are counted one by one and stay just short of 8.
    EXPECT_EQ(air.blockAirHeat[50][125], 7);
}

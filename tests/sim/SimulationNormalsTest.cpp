/*
 * Tests how a moving particle, mainly a photon, finds the surface it hits: the boundary check, the
 * step from one surface pixel to the next, the normal and the search along a path. The fixture
 * gives each test a fresh field with a fixed seed, which the test fills with element blocks or
 * wall cells before it queries the Simulation. Further tests cover the spark set off by a probe,
 * the direction mask, and the random narrowing of wavelength bits, where the fixed seed makes the
 * draws repeatable.
 */
#include <gtest/gtest.h>
#include <bit>
#include <memory>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"

namespace
{
class SimulationNormalsTest : public ::testing::Test
{
protected:
    std::unique_ptr<Simulation> sim = std::make_unique<Simulation>();

    void SetUp() override { sim->Seed(4321); }

    // A refused creation gives a negative index and fails the test here, but the index is still
    // returned.
    int Put(int type, int x, int y)
    {
        int i = sim->CreatePart(-3, x, y, type);
        EXPECT_GE(i, 0);
        return i;
    }
    // Both corners are inclusive, so y from 200 to 210 fills eleven rows.
    void Block(int type, int x1, int y1, int x2, int y2)
    {
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++)
                Put(type, x, y);
    }
};
}

TEST_F(SimulationNormalsTest, NormalOfAFlatSurfacePointsBackAgainstTheIncomingPath)
{
    struct Case
    {
        const char *what;
        int x1, y1, x2, y2; // the diamond block
        // Lies on the block's outer row or column, far from the corners, so the surface around it
        // is straight. The ceiling is hit on its last row, y = 110.
        int hx, hy;         // the hit pixel on its surface
        // y grows downwards: a dy of 3 is falling, and a normal of (0, -1) points up.
        float dx, dy;       // incoming direction
        float nx, ny;
    } cases[] = {
        {"falling onto a floor", 100, 200, 300, 210, 200, 200, 0.0f, 3.0f, 0.0f, -1.0f},
        {"moving right onto a wall", 300, 100, 310, 300, 300, 200, 3.0f, 0.0f, -1.0f, 0.0f},
        {"rising onto a ceiling", 100, 100, 300, 110, 200, 110, 0.0f, -3.0f, 0.0f, 1.0f},
        {"oblique onto a floor", 100, 200, 300, 210, 200, 200, 1.0f, 2.0f, 0.0f, -1.0f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        sim->Clear();
        Block(PT_DMND, c.x1, c.y1, c.x2, c.y2);
        // No unit normal has a component of 9, so an output left unwritten fails the checks.
        float nx = 9.0f, ny = 9.0f;
        EXPECT_EQ(sim->SurfaceNormal(PT_PHOT, c.hx, c.hy, c.dx, c.dy, nx, ny, -1), 1);
        EXPECT_NEAR(nx, c.nx, 1e-6);
        EXPECT_NEAR(ny, c.ny, 1e-6);
    }
}

TEST_F(SimulationNormalsTest, WallCellsAreSurfacesToo)
{
    // Cells are 4 pixels wide: row 50 starts at y = 200 and columns 10 to 60 span x = 40 to 243,
    // with the hit at x = 140 well inside.
    for (int cx = 10; cx <= 60; cx++)
        sim->wallMap[50][cx] = WL_WALL;
    float nx, ny;
    EXPECT_EQ(sim->SurfaceNormal(PT_PHOT, 140, 200, 0.0f, 3.0f, nx, ny, -1), 1);
    EXPECT_NEAR(nx, 0.0f, 1e-6);
    EXPECT_NEAR(ny, -1.0f, 1e-6);
}

TEST_F(SimulationNormalsTest, NoNormalWithoutAUsableSurface)
{
    // The refused calls must leave the outputs alone; the last two checks rely on the 5s
    // surviving.
    float nx = 5.0f, ny = 5.0f;
    Block(PT_DMND, 100, 200, 300, 210);
    EXPECT_EQ(sim->SurfaceNormal(PT_PHOT, 200, 200, 0.0f, 0.0f, nx, ny, -1), 0) << "zero velocity";
    EXPECT_EQ(sim->SurfaceNormal(PT_PHOT, 200, 150, 0.0f, 3.0f, nx, ny, -1), 0) << "free pixel";
    EXPECT_EQ(sim->SurfaceNormal(PT_PHOT, 200, 205, 0.0f, 3.0f, nx, ny, -1), 0) << "inside the block";
    Put(PT_DMND, 400, 100);
    EXPECT_EQ(sim->SurfaceNormal(PT_PHOT, 400, 100, 0.0f, 3.0f, nx, ny, -1), 0) << "a lone pixel";
    EXPECT_FLOAT_EQ(nx, 5.0f);
    EXPECT_FLOAT_EQ(ny, 5.0f);
}

TEST_F(SimulationNormalsTest, InterpolatedSearchFindsTheSurfaceAlongThePath)
{
    Block(PT_DMND, 100, 200, 300, 210);
    float nx, ny;
    // From 6 pixels above the floor at 3 pixels per frame: probes a sixteenth of a step apart.
    EXPECT_EQ(sim->SurfaceNormalInterpolated(PT_PHOT, 200.0f, 194.0f, 0.0f, 3.0f, nx, ny, -1), 0)
        << "20 probes cover only 3.75 pixels";
    // From 197 the same 3.75 pixels reach 200.75, past the floor's first row at 200.
    EXPECT_EQ(sim->SurfaceNormalInterpolated(PT_PHOT, 200.0f, 197.0f, 0.0f, 3.0f, nx, ny, -1), 1);
    EXPECT_NEAR(ny, -1.0f, 1e-6);
    EXPECT_EQ(sim->SurfaceNormalInterpolated(PT_PHOT, NAN, 197.0f, 0.0f, 3.0f, nx, ny, -1), 0);
}

TEST_F(SimulationNormalsTest, GlassSurfaceIsFoundWithTheNegativeType)
{
    Block(PT_GLAS, 100, 200, 300, 210);
    // A negative type turns the question round: filled glass is the boundary, while the free pixel
    // above it and a pixel outside the field are not.
    EXPECT_TRUE(sim->IsBoundaryAt(-PT_PHOT, 200, 200, -1));
    EXPECT_FALSE(sim->IsBoundaryAt(-PT_PHOT, 200, 199, -1));
    EXPECT_FALSE(sim->IsBoundaryAt(-PT_PHOT, -1, 199, -1));
    // Photons pass glass, so it is no boundary for them.
    EXPECT_FALSE(sim->IsBoundaryAt(PT_PHOT, 200, 200, -1));
    // For the positive type a pixel outside the field is a boundary. The out-of-range type PT_NUM
    // gets true even at the empty pixel (10, 10).
    EXPECT_TRUE(sim->IsBoundaryAt(PT_PHOT, -1, 200, -1));
    EXPECT_TRUE(sim->IsBoundaryAt(PT_NUM, 10, 10, -1));
    float nx, ny;
    EXPECT_EQ(sim->SurfaceNormal(-PT_PHOT, 200, 200, 0.0f, 3.0f, nx, ny, -1), 1);
    EXPECT_NEAR(ny, -1.0f, 1e-6);
}

TEST_F(SimulationNormalsTest, TracerStepsOnlyWithinTheField)
{
    Block(PT_DMND, 100, 200, 300, 210);
    // 0xFF allows all eight directions and last starts without a previous step, so the tracer may
    // go left or right along the row.
    int x = 200, y = 200, last = -1;
    EXPECT_EQ(sim->FindNextBoundary(PT_PHOT, x, y, 0xFF, last, -1), 1);
    EXPECT_EQ(y, 200);
    EXPECT_EQ(std::abs(x - 200), 1);
    // From the outermost column or row a step could leave the field, so both calls give 0 and last
    // stays as it was.
    x = 0;
    y = 200;
    last = -1;
    EXPECT_EQ(sim->FindNextBoundary(PT_PHOT, x, y, 0xFF, last, -1), 0);
    x = 200;
    y = YRES - 1;
    EXPECT_EQ(sim->FindNextBoundary(PT_PHOT, x, y, 0xFF, last, -1), 0);
    EXPECT_EQ(last, -1);
}

TEST_F(SimulationNormalsTest, PhotonProbeOnSensorTouchingNscnSparksIt)
{
    Block(PT_PSCN, 100, 200, 300, 200);
    Block(PT_NSCN, 100, 201, 300, 201);
    Put(PT_PSCN, 400, 200); // no NSCN beside it
    float nx, ny;
    // The probes run from 198 to 201.75 and meet the PSCN row at 200 first. That one pixel becomes
    // SPRK and keeps its old type in ctype; its neighbour stays PSCN.
    EXPECT_EQ(sim->SurfaceNormalInterpolated(PT_PHOT, 200.0f, 198.0f, 0.0f, 3.0f, nx, ny, -1), 1);
    const Particle &hit = sim->parts[ID(sim->pmap[200][200])];
    EXPECT_EQ(hit.type, PT_SPRK);
    EXPECT_EQ(hit.life, 4);
    EXPECT_EQ(hit.ctype, PT_PSCN);
    EXPECT_EQ(TYP(sim->pmap[200][199]), PT_PSCN);

    sim->SparkAt(400, 200);
    EXPECT_EQ(TYP(sim->pmap[200][400]), PT_PSCN);
    sim->SparkAt(-1, 5); // outside: ignored
}

TEST_F(SimulationNormalsTest, SparkWithSparkDisabledLeavesTheFreeListIntact)
{
    sim->elements[PT_SPRK].Enabled = 0;
    int p = Put(PT_PSCN, 200, 200);
    Put(PT_NSCN, 201, 200);
    // The spark cannot be made, so the slot is freed and heads the free list. Writing the spark's
    // life of 4 after that would alter a slot already given back.
    sim->SparkAt(200, 200);
    EXPECT_EQ(sim->parts[p].type, 0);
    EXPECT_EQ(sim->Internals().firstFreeIndex, p);
    EXPECT_NE(sim->parts[p].life, 4);
}

TEST_F(SimulationNormalsTest, DirectionMaskHoldsTheStepsNotAgainstTheVelocity)
{
    // Step k belongs to bit k, going clockwise on screen from the right. The bit is set when the
    // step's dot product with the velocity is not negative, so zero velocity allows all eight.
    const int stepX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    const int stepY[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    const float velocities[][2] = {{1, 0}, {0, 1}, {-3, 0}, {2, -1}, {-0.5f, -0.5f}, {0, 0}};
    for (const auto &v : velocities)
    {
        int expected = 0;
        for (int k = 0; k < 8; k++)
            if (float(stepX[k]) * v[0] + float(stepY[k]) * v[1] >= 0.0f)
                expected |= 1 << k;
        EXPECT_EQ(Simulation::DirectionMask(v[0], v[1]), expected) << v[0] << ", " << v[1];
    }
    // Steps 3, 4 and 5 point left and drop out: 0xFF less 0x38 is 0xC7.
    EXPECT_EQ(Simulation::DirectionMask(1, 0), 0xC7);
}

TEST_F(SimulationNormalsTest, WavelengthBinNarrowsWideBands)
{
    int w = 0;
    EXPECT_EQ(sim->WavelengthBin(w), -1);
    w = 0x40000000; // only bits outside the 30 wavelengths
    EXPECT_EQ(sim->WavelengthBin(w), -1);
    // The result is the lowest plus the highest set bit, twice the centre: 0 + 4 = 4. Five bits
    // are narrow enough to be left unchanged.
    w = 0x1F;
    EXPECT_EQ(sim->WavelengthBin(w), 4);
    EXPECT_EQ(w, 0x1F);
    w = 0x3E0; // bits 5..9
    EXPECT_EQ(sim->WavelengthBin(w), 14);

    bool sawFour = false, sawFive = false;
    for (int k = 0; k < 200; k++)
    {
        // With all 30 bits set, a call keeps a random run of 4 or 5; the loop draws often enough
        // to see both widths.
        w = 0x3FFFFFFF;
        int centre = sim->WavelengthBin(w);
        int bits = std::popcount(unsigned(w));
        ASSERT_TRUE(bits == 4 || bits == 5) << std::hex << w;
        int low = std::countr_zero(unsigned(w));
        int high = 31 - std::countl_zero(unsigned(w));
        EXPECT_EQ(high - low + 1, bits) << "adjacent bits";
        EXPECT_EQ(centre, low + high);
        sawFour |= bits == 4;
        sawFive |= bits == 5;
    }
    EXPECT_TRUE(sawFour && sawFive);

    // A set with a gap may be narrowed to nothing.
    bool sawEmpty = false;
    for (int k = 0; k < 50; k++)
    {
        // Bits 0 and 29 are too far apart for one run of 4 or 5 bits, so at most one survives, and
        // a run between them leaves 0.
        w = 1 | (1 << 29);
        sim->WavelengthBin(w);
        EXPECT_TRUE(w == 0 || w == 1 || w == (1 << 29));
        sawEmpty |= w == 0;
    }
    EXPECT_TRUE(sawEmpty);
}

/*
 * Checks how particles travel: across the field's border, into walls, off and through solids,
 * under each gravity mode, and in large heaps of sand and water. The small tests strip an element
 * of its own forces and call the particle update alone, so a position follows from the start and
 * the velocity. The large ones run hundreds of whole frames and check what must hold at the end,
 * such as particle counts, levels and one grain to a pixel. The last compares two complete runs
 * byte for byte.
 */
#include <cmath>
#include <cstring>
#include <set>
#include <utility>
#include "FrameTestSupport.h"
#include "sim/Air.h"

namespace
{
class SimulationTurnMotionTest : public FrameTest
{
protected:
    // Moves the particles without beginning or ending a frame, so the maps are not rebuilt between
    // passes and have to be kept right by the moves themselves.
    void Pass() { sim->UpdateParticleRange(0, MAX_PARTICLES); }

    // An element that keeps whatever velocity it is given: no loss, no gravity, no air, no wandering, and
    // no behaviour of its own (a fighter's legs would steer it).
    void Coasting(int type)
    {
        // This changes the element itself, so it affects each particle of that type in this
        // simulation, including ones created later.
        Element &el = sim->elements[type];
        el.Update = nullptr;
        el.Loss = 1.0f;
        el.Gravity = 0.0f;
        el.Advection = 0.0f;
        el.AirDrag = 0.0f;
        el.Diffusion = 0.0f;
    }

    // Takes pixels, not cells, and does no range check, so the caller has to stay inside the
    // field.
    bool WallAt(int x, int y) const { return sim->wallMap[y / CELL][x / CELL] != 0; }
};
}

TEST_F(SimulationTurnMotionTest, ParticlesReachingTheBorderAreRemovedOrWrapped)
{
    sim->gravityMode = 1;
    Coasting(PT_GAS);
    struct Case
    {
        // The edge mode, the start and velocity, whether the particle survives, and where it
        // should be if it does.
        int edgeMode;
        float x, y, vx, vy;
        bool kept;
        float nx, ny;
    } cases[] = {
        {0, 4.0f, 100.0f, -1.0f, 0.0f, false, 0, 0},   {0, 607.0f, 100.0f, 1.0f, 0.0f, false, 0, 0},
        {0, 100.0f, 378.0f, 0.0f, 1.6f, false, 0, 0},  {0, 100.0f, 100.0f, 1.5f, 0.0f, true, 101.5f, 100.0f},
        {2, 4.0f, 100.0f, -1.0f, 0.0f, true, 607.0f, 100.0f},
        {2, 100.0f, 379.0f, 0.0f, 1.5f, true, 100.0f, 4.5f},
        // Capped at 10000 and traced round the loop, until the path meets the particle itself.
        {2, 100.0f, 100.0f, 20000.0f, 0.0f, true, 100.0f, 100.0f},
        {0, 600.0f, 100.0f, 30.0f, 0.0f, false, 0, 0}, // a traced jump off the field
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.edgeMode << " from " << c.x << ", " << c.y);
        sim->Clear();
        sim->ApplyEdgeMode(c.edgeMode);
        int i = Put(PT_GAS, c.x, c.y);
        sim->parts[i].vx = c.vx;
        sim->parts[i].vy = c.vy;
        Pass();
        ASSERT_EQ(sim->parts[i].type != 0, c.kept);
        if (!c.kept)
            continue;
        EXPECT_FLOAT_EQ(sim->parts[i].x, c.nx);
        EXPECT_FLOAT_EQ(sim->parts[i].y, c.ny);
        // A particle belongs to the pixel nearest its position, hence the added half. The map
        // entry must have moved along with it.
        EXPECT_EQ(ID(sim->pmap[int(c.ny + 0.5f)][int(c.nx + 0.5f)]), i);
        // Only the 20000 case is changed by the cap. Wrapping leaves the velocity alone.
        EXPECT_EQ(sim->parts[i].vx, std::fmin(c.vx, 10000.0f));
    }
}

// At 50 pixels a pass the particle would land at 150, beyond the wall at 120..127, if only the end
// point were tested.
TEST_F(SimulationTurnMotionTest, FastParticlesStopAtWallsInsteadOfTunnelling)
{
    sim->gravityMode = 1;
    Coasting(PT_GAS);
    WallBox(120, 90, 127, 110, WL_WALL);
    int i = Put(PT_GAS, 100.0f, 100.0f);
    sim->parts[i].vx = 50.0f;
    for (int k = 0; k < 5; k++)
    {
        Pass();
        ASSERT_EQ(sim->parts[i].type, PT_GAS);
        // From 119.5 on the position rounds to 120, the first wall pixel. Repeated passes show
        // that it does not creep in after the first stop either.
        EXPECT_LT(sim->parts[i].x, 119.5f);
    }
}

TEST_F(SimulationTurnMotionTest, StickmenWrapWithTheirLegsInLoopMode)
{
    sim->ApplyEdgeMode(2);
    sim->gravityMode = 1;
    Coasting(PT_FIGH);
    int f = sim->CreatePart(-1, 5, 200, PT_FIGH);
    ASSERT_GE(f, 0);
    // A fighter's tmp is the index of its record in the fighters array, where its legs are kept
    // apart from the particle.
    const int record = sim->parts[f].tmp;
    const float leg = sim->fighters[record].legs[0];
    sim->parts[f].vx = -2.0f;
    Pass();
    EXPECT_GT(sim->parts[f].x, 600.0f);
    // The legs must shift by the same 604 as the body, or they would be left stretched across the
    // field.
    EXPECT_FLOAT_EQ(sim->fighters[record].legs[0], leg + 604.0f);
    EXPECT_FLOAT_EQ(sim->parts[f].vx, -2.0f * 0.95f);

    // A fighter whose number is not a record still wraps, and no record is touched. The fighter is moved
    // by hand, past its map entry.
    checkConsistency = false;
    // Used as an index, -1 would reach outside the array, so the wrap has to check the number
    // before it shifts any legs.
    sim->parts[f].tmp = -1;
    sim->parts[f].x = 4.0f;
    sim->parts[f].vx = -2.0f;
    const Stickman before = sim->fighters[record];
    Pass();
    EXPECT_GT(sim->parts[f].x, 600.0f);
    EXPECT_EQ(0, std::memcmp(&before, &sim->fighters[record], sizeof(Stickman)));
}

TEST_F(SimulationTurnMotionTest, PhotonsReflectOffSolids)
{
    for (int y = 80; y <= 120; y++)
        for (int x = 110; x <= 115; x++)
            Put(PT_DMND, float(x), float(y));
    int p = Put(PT_PHOT, 100.0f, 100.0f);
    sim->parts[p].vx = 3.0f;
    sim->parts[p].vy = 0.0f;
    // At 3 pixels a pass the photon reaches the block at 110 on the fourth. The loop ends as soon
    // as it turns, and 10 passes are the limit if it never does.
    for (int k = 0; k < 10 && sim->parts[p].vx > 0.0f; k++)
        Pass();
    ASSERT_EQ(sim->parts[p].type, PT_PHOT);
    EXPECT_LT(sim->parts[p].vx, 0.0f);
    EXPECT_LT(sim->parts[p].x, 110.0f);
    Frames(3);
    EXPECT_LT(sim->parts[p].x, 105.0f);
}

TEST_F(SimulationTurnMotionTest, PhotonsEnteringGlassBendIntoItSlower)
{
    for (int y = 80; y <= 120; y++)
        for (int x = 110; x <= 140; x++)
            Put(PT_GLAS, float(x), float(y));
    int p = Put(PT_PHOT, 100.0f, 100.0f);
    sim->parts[p].vx = 3.0f;
    sim->parts[p].vy = 0.0f;
    // Even at full speed 8 passes reach only 100 + 24 = 124, so the photon cannot have left the
    // slab, which ends at 140.
    for (int k = 0; k < 8; k++)
        Pass();
    ASSERT_EQ(sim->parts[p].type, PT_PHOT);
    EXPECT_GT(sim->parts[p].x, 111.0f);
    EXPECT_GT(sim->parts[p].vx, 0.5f);
    EXPECT_LT(sim->parts[p].vx, 3.0f);
    // The light meets the face head on, so it slows down without being turned.
    EXPECT_FLOAT_EQ(sim->parts[p].vy, 0.0f);
    // The light was narrowed to one band of wavelengths on the way in.
    EXPECT_NE(sim->parts[p].ctype, 0x3FFFFFFF);
    // Some of the 30 wavelength bits must remain, or the photon would carry no light.
    EXPECT_NE(sim->parts[p].ctype & 0x3FFFFFFF, 0);
}

TEST_F(SimulationTurnMotionTest, GravityModesPullDownNowhereOrToTheCentre)
{
    struct Case
    {
        int mode;
        float x, y;
        float dx, dy; // signs of the expected displacement
    } cases[] = {{0, 306.0f, 100.0f, 0, 1}, {1, 306.0f, 100.0f, 0, 0}, {2, 306.0f, 100.0f, 0, 1},
                 {2, 306.0f, 300.0f, 0, -1}, {2, 400.0f, 192.0f, -1, 0}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.x << ", " << c.y);
        sim->Clear();
        sim->gravityMode = c.mode;
        int i = Put(PT_SAND, c.x, c.y);
        Frames(10);
        const float dx = sim->parts[i].x - c.x, dy = sim->parts[i].y - c.y;
        // Each displacement is reduced to its sign. Half a pixel or less counts as no movement.
        EXPECT_EQ(dx > 0.5f ? 1 : (dx < -0.5f ? -1 : 0), int(c.dx));
        EXPECT_EQ(dy > 0.5f ? 1 : (dy < -0.5f ? -1 : 0), int(c.dy));
    }
}

TEST_F(SimulationTurnMotionTest, ThousandGrainsDroppedOnAFloorSettleIntoAPile)
{
    WallBox(100, 320, 507, 323, WL_WALL);
    // 20 rows of 50 grains, centred near x = 305 and well above the floor.
    for (int y = 100; y < 120; y++)
        for (int x = 280; x < 330; x++)
            Put(PT_SAND, float(x), float(y));
    Frames(300);

    ASSERT_EQ(CountType(PT_SAND), 1000);
    std::set<std::pair<int, int>> pixels;
    int left = XRES, right = 0, top = YRES;
    for (int k = 0; k <= sim->lastActiveIndex; k++)
    {
        const Particle &part = sim->parts[k];
        if (part.type != PT_SAND)
            continue;
        int x = int(part.x + 0.5f), y = int(part.y + 0.5f);
        // A set drops duplicates, so a size of 1000 further down proves that no two grains share a
        // pixel.
        pixels.insert({x, y});
        EXPECT_EQ(ID(sim->pmap[y][x]), k);
        // Resting on the floor or on another grain.
        EXPECT_TRUE(WallAt(x, y + 1) || TypeAt(x, y + 1) == PT_SAND) << x << ", " << y;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
    }
    EXPECT_EQ(pixels.size(), 1000u);
    // A mound wider than the drop and much lower than it was tall.
    EXPECT_GT(right - left, 50);
    // Row 319 is the lowest a grain can rest on, as the floor starts at 320, so the mound must be
    // less than 60 rows high.
    EXPECT_GT(top, 319 - 60);
    EXPECT_LT(left, 305);
    EXPECT_GT(right, 305);

    // At rest: a few more frames change nothing.
    std::set<std::pair<int, int>> after;
    Frames(20);
    for (int k = 0; k <= sim->lastActiveIndex; k++)
        if (sim->parts[k].type == PT_SAND)
            after.insert({int(sim->parts[k].x + 0.5f), int(sim->parts[k].y + 0.5f)});
    EXPECT_EQ(after, pixels);
}

TEST_F(SimulationTurnMotionTest, WaterPouredIntoOneArmOfAUTubeLevelsOut)
{
    sim->waterEqualisation = 1;
    // Outer walls, the divider between the arms, open at the bottom: arms 20 pixels wide, 120 high.
    WallBox(76, 76, 143, 279, WL_WALL);
    // Solid wall is laid first and the tube is cut out of it, so these calls have to follow the
    // one above.
    WallBox(80, 80, 99, 259, WL_ERASE);   // left arm
    WallBox(120, 80, 139, 259, WL_ERASE); // right arm
    WallBox(80, 260, 139, 275, WL_ERASE); // the bottom channel
    for (int y = 260; y <= 275; y++)
        for (int x = 80; x <= 139; x++)
            Put(PT_WATR, float(x), float(y));
    for (int y = 140; y < 260; y++)
        for (int x = 80; x <= 99; x++)
            Put(PT_WATR, float(x), float(y));
    const int total = CountType(PT_WATR);

    // Finds the first row from the top with any water in the given columns. An arm with none gives
    // 260, the row where the channel begins.
    auto surface = [&](int x1, int x2) {
        for (int y = 80; y < 260; y++)
            for (int x = x1; x <= x2; x++)
                if (TypeAt(x, y) == PT_WATR)
                    return y;
        return 260;
    };
    EXPECT_EQ(surface(80, 99), 140);
    EXPECT_EQ(surface(120, 139), 260);
    Frames(1500);
    EXPECT_EQ(CountType(PT_WATR), total);
    const int leftLevel = surface(80, 99), rightLevel = surface(120, 139);
    // The left arm starts with 120 rows of water above the channel. Both arms are equally wide, so
    // each should end with 60 rows: 260 - 60 = 200.
    EXPECT_NEAR(leftLevel, 200, 8);
    EXPECT_NEAR(rightLevel, 200, 8);
    // Each level may be 8 off, which alone would allow a difference of 16, so the two are also
    // compared with each other.
    EXPECT_LE(std::abs(leftLevel - rightLevel), 6);
}

TEST_F(SimulationTurnMotionTest, TwoRunsFromTheSameSeedAreIdentical)
{
    // Builds a scene that brings in falling, flowing and drifting particles, hot metal, a pressure
    // burst and ambient heat, then runs 200 frames. Anything random must come from the
    // simulation's own seed.
    auto run = [](Simulation &s) {
        s.ambientHeatEnabled = 1;
        s.waterEqualisation = 1;
        for (int x = 150; x < 450; x++)
            s.wallMap[300 / CELL][x / CELL] = WL_WALL;
        // 40 rows of 100 particles, with odd rows moved one pixel right and the three materials
        // taking turns along each row.
        for (int y = 100; y < 140; y++)
            for (int x = 200; x < 400; x += 2)
                s.CreatePart(-1, x + (y & 1), y, (x / 2) % 3 == 0 ? PT_WATR : (x / 2) % 3 == 1 ? PT_SAND : PT_GAS);
        // CreatePart gives a negative index when it fails, and that must not be used to reach a
        // slot.
        for (int x = 250; x < 260; x++)
            if (int j = s.CreatePart(-1, x, 290, PT_METL); j >= 0)
                s.parts[j].temp = 1500.0f;
        s.pressure[30][60] = 40.0f;
        for (int k = 0; k < 200; k++)
        {
            s.BeginFrame();
            s.UpdateParticleRange(0, MAX_PARTICLES);
            s.EndFrame();
        }
    };
    auto a = std::make_unique<Simulation>();
    a->Seed(99);
    run(*a);
    // The second simulation is built after the first has finished, so state shared between them
    // and changed by the first run would show as a difference.
    auto b = std::make_unique<Simulation>();
    b->Seed(99);
    run(*b);

    // The comparison below takes its length from this index, so a mismatch has to stop the test
    // here.
    ASSERT_EQ(a->lastActiveIndex, b->lastActiveIndex);
    // Two fields that had lost their particles would be equal as well, so most of the 4000 must
    // still be there.
    EXPECT_GT(a->particleCount, 3000);
    // Comparing bytes leaves no tolerance for rounding, and it also covers the free slots in the
    // range with their list links.
    EXPECT_EQ(0, std::memcmp(a->parts, b->parts, sizeof(Particle) * size_t(a->lastActiveIndex + 1)));
    EXPECT_EQ(0, std::memcmp(a->air->pressure, b->air->pressure, sizeof(a->air->pressure)));
    EXPECT_EQ(0, std::memcmp(a->air->ambientHeat, b->air->ambientHeat, sizeof(a->air->ambientHeat)));
}

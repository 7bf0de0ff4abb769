// The frame step's exact behaviour: seeded runs whose hashes are recorded here. CI runs this file in the
// normal and in the sanitizer build, so the same numbers also prove that both builds compute the same
// field. A deliberate change of a start value or of a frame-step rule changes a hash; record the new
// one in the same commit.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <memory>
#include "FieldConsistency.h"
#include "core/RandomGenerator.h"
#include "sim/Air.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"
#include "support/sim/FieldShapes.h"

namespace
{
class FieldHash
{
public:
    void Add(uint32_t word)
    {
        for (int k = 0; k < 4; k++)
        {
            value ^= (word >> (8 * k)) & 0xFFu;
            value *= 0x100000001B3ull;
        }
    }
    void Add(float f)
    {
        uint32_t word;
        std::memcpy(&word, &f, sizeof word);
        Add(word);
    }
    uint64_t value = 0xCBF29CE484222325ull;
};

uint64_t HashField(const Simulation &sim)
{
    FieldHash h;
    for (int i = 0; i <= sim.lastActiveIndex; i++)
    {
        const Particle &p = sim.parts[i];
        if (!p.type)
            continue;
        h.Add(uint32_t(i));
        for (int word : {p.type, p.life, p.ctype, p.tmp, p.tmp2})
            h.Add(uint32_t(word));
        for (float f : {p.x, p.y, p.vx, p.vy, p.temp, p.pavg[0], p.pavg[1]})
            h.Add(f);
        h.Add(p.flags);
        h.Add(p.dcolour);
    }
    for (int y = 0; y < YRES; y++)
        for (int x = 0; x < XRES; x++)
        {
            h.Add(uint32_t(sim.pmap[y][x]));
            h.Add(uint32_t(sim.photons[y][x]));
        }
    for (int y = 0; y < CELL_ROWS; y++)
        for (int x = 0; x < CELL_COLUMNS; x++)
        {
            h.Add(sim.pressure[y][x]);
            h.Add(sim.velocityX[y][x]);
            h.Add(sim.velocityY[y][x]);
            h.Add(sim.ambientHeat[y][x]);
        }
    return h.value;
}

// The field hash with the wall electricity and the stacking counts as well: the frame-step scenes below
// run electricity, and their maps are part of what the pass leaves behind.
uint64_t HashFrameState(const Simulation &sim)
{
    FieldHash h;
    h.value = HashField(sim);
    for (int cy = 0; cy < CELL_ROWS; cy++)
        for (int cx = 0; cx < CELL_COLUMNS; cx++)
            h.Add(uint32_t(sim.elecMap[cy][cx]) | uint32_t(sim.air->blockAir[cy][cx]) << 8 |
                  uint32_t(sim.air->blockAirHeat[cy][cx]) << 16);
    for (int y = 0; y < YRES; y++)
        for (int x = 0; x < XRES; x++)
            h.Add(uint32_t(sim.Internals().pixelParticleCount[y][x]) | uint32_t(sim.Internals().blackHoleMap[y][x]) << 24);
    return h.value;
}

// A recorded run's field: both generators seeded, the given edge mode, and element updates switched off,
// as the recorded runs guard the frame step itself (motion, heat, air, maps, the element records' values),
// not the element behaviours, which have tests of their own and keep changing as elements are added.
class RecordedRun : public ::testing::Test
{
protected:
    std::unique_ptr<Simulation> sim;
    RandomGenerator layout;

    void Start(unsigned seed, int edgeMode)
    {
        sim = std::make_unique<Simulation>();
        sim->Seed(seed);
        for (Element &el : sim->elements)
            el.Update = nullptr;
        sim->ApplyEdgeMode(edgeMode);
        layout.Seed(seed);
    }

    // Steps the frames as the game screen does, checks the bookkeeping and hashes the field.
    uint64_t Run(int frames)
    {
        for (int frame = 0; frame < frames; frame++)
        {
            sim->BeginFrame();
            sim->UpdateParticleRange(0, MAX_PARTICLES);
            sim->EndFrame();
        }
        ExpectFieldConsistent(*sim);
        return HashField(*sim);
    }
};

// The frame step with the element behaviours running, as in the program: each scene is stepped 300 frames
// and hashed whole (particles, maps, air). The scenes use only elements whose behaviours are settled, so
// that the hashes move only when the frame step itself changes.
class FrameStepRun : public ::testing::Test
{
protected:
    std::unique_ptr<Simulation> sim;
    RandomGenerator layout;

    void Start(unsigned seed, int edgeMode)
    {
        sim = std::make_unique<Simulation>();
        sim->Seed(seed);
        sim->ApplyEdgeMode(edgeMode);
        layout.Seed(seed);
    }

    uint64_t Run(int frames = 300)
    {
        for (int frame = 0; frame < frames; frame++)
        {
            sim->BeginFrame();
            sim->UpdateParticleRange(0, MAX_PARTICLES);
            sim->EndFrame();
        }
        // No bookkeeping check here: element behaviours may retype a particle in place, which the next
        // rebuild of the maps settles.
        return HashFrameState(*sim);
    }
};
}

// Every element's start values, with and without a creation variant, in one field.
TEST(Determinism, StartValuesOfEveryElement)
{
    auto sim = std::make_unique<Simulation>();
    sim->Seed(77);
    int x = 8, y = 8;
    for (int variant : {-1, 5})
        for (int t = 1; t < PT_NUM; t++)
        {
            sim->CreatePart(-1, x, y, t, variant);
            x += 6;
            if (x >= XRES - 8)
            {
                x = 8;
                y += 6;
            }
        }
    ExpectFieldConsistent(*sim);
    // The second round's STKM and STKM2 are refused (their players are out) and take no slot, so every
    // particle after them sits one or two slots lower than when a refusal held a slot until the next rebuild.
    EXPECT_EQ(HashField(*sim), 0x3f075112c5ff8457ull) << std::hex << HashField(*sim);
}

// A mixed field for a few hundred frames: powders, liquids, gases, energy particles, heat, air and walls.
TEST_F(RecordedRun, MixedField)
{
    Start(4242, 1);
    sim->ambientHeatEnabled = 1;
    const int kinds[] = {PT_SAND, PT_WATR, PT_DUST, PT_OIL, PT_STNE, PT_GAS, PT_SALT, PT_ICEI, PT_BRCK, PT_WTRV};
    fieldshapes::Fill(*sim, {40, 40, 560, 200},
                      [&](int x, int y) { return layout.Between(0, 3) == 0 ? kinds[(x / 52 + y / 40) % 10] : 0; });
    for (int k = 0; k < 300; k++)
    {
        int i = sim->CreatePart(-1, layout.Between(20, XRES - 20), layout.Between(220, YRES - 20),
                                k % 3 ? PT_PHOT : PT_NEUT);
        if (i >= 0 && k % 2)
            sim->parts[i].temp = 2000.0f;
    }
    for (int x = 100; x < 500; x++)
        sim->CreatePart(-1, x, 300, PT_DMND);
    for (int cx = 10; cx < 20; cx++)
        sim->wallMap[30][cx] = 1;
    for (int cy = 5; cy < 10; cy++)
        for (int cx = 5; cx < 15; cx++)
            sim->pressure[cy][cx] = 20.0f;

    uint64_t hash = Run(300);
    EXPECT_GT(sim->particleCount, 10000);
    EXPECT_EQ(hash, 0xe0e55319e20b135bull) << std::hex << hash;
}

// Radial gravity and loop edges: liquids and powders falling towards the centre from all sides.
TEST_F(RecordedRun, RadialGravity)
{
    Start(99, 2);
    sim->gravityMode = 2;
    const int kinds[] = {PT_WATR, PT_SAND, PT_OIL, PT_GAS, PT_DUST};
    for (int k = 0; k < 20000; k++)
        sim->CreatePart(-1, layout.Between(4, XRES - 5), layout.Between(4, YRES - 5), kinds[k % 5]);
    uint64_t hash = Run(200);
    EXPECT_EQ(hash, 0x570675379b4b4902ull) << std::hex << hash;
}

// The two fields of the frame benchmark, set up exactly as there. Full: every inner pixel, SAND on the
// left, WATR on the right, solid edges, ambient heat.
TEST_F(FrameStepRun, FullSandAndWater)
{
    Start(2, 1);
    sim->ambientHeatEnabled = 1;
    fieldshapes::SandAndWater(*sim, 4);
    uint64_t hash = Run();
    EXPECT_EQ(hash, 0x9b232c78d529002bull) << std::hex << hash;
}

// Falling: 100,000 SAND grains scattered at random, loop edges.
TEST_F(FrameStepRun, FallingSandLoopEdges)
{
    Start(3, 2);
    RandomGenerator rng;
    rng.Seed(3);
    int placed = 0;
    while (placed < 100000)
        if (sim->CreatePart(-1, rng.Between(4, XRES - 5), rng.Between(4, YRES - 5), PT_SAND) >= 0)
            placed++;
    uint64_t hash = Run();
    EXPECT_EQ(hash, 0x8466fcf87b8dee38ull) << std::hex << hash;
}

// Twelve elements with behaviours of their own (fire, plants, acid, lava, coal, yeast, ...) among walls,
// fans and ambient heat under vertical gravity.
TEST_F(FrameStepRun, TwelveElementsWallsFans)
{
    Start(5150, 1);
    sim->ambientHeatEnabled = 1;
    const int kinds[] = {PT_SAND, PT_WATR, PT_OIL,  PT_SALT, PT_FIRE, PT_PLNT,
                         PT_ACID, PT_LAVA, PT_COAL, PT_WTRV, PT_YEST, PT_CO2};
    fieldshapes::Fill(*sim, {30, 30, 580, 250},
                      [&](int x, int y) { return layout.Between(0, 2) == 0 ? kinds[(x / 46 + y / 37) % 12] : 0; });
    // A box of wall with an opening, a stream wall and a row of fans blowing up and to the right.
    for (int cx = 20; cx < 60; cx++)
    {
        sim->wallMap[70][cx] = WL_WALL;
        if (cx % 8)
            sim->wallMap[80][cx] = WL_STRM;
    }
    for (int cy = 62; cy < 70; cy++)
        sim->wallMap[cy][20] = sim->wallMap[cy][59] = WL_WALL;
    for (int cx = 100; cx < 140; cx++)
    {
        sim->wallMap[75][cx] = WL_FAN;
        sim->fanVelocityX[75][cx] = 0.8f;
        sim->fanVelocityY[75][cx] = -2.5f;
    }
    for (int cy = 2; cy < 8; cy++)
        for (int cx = 130; cx < 140; cx++)
            sim->pressure[cy][cx] = 15.0f;
    uint64_t hash = Run();
    EXPECT_GT(sim->particleCount, 10000);
    EXPECT_EQ(hash, 0xdd6dec86999096a5ull) << std::hex << hash;
}

// Loop edges with fast movers: liquids, powders, gas and energy particles crossing every side, traced in
// steps and wrapped.
TEST_F(FrameStepRun, FastMoversLoopEdges)
{
    Start(808, 2);
    const int kinds[] = {PT_WATR, PT_SAND, PT_GAS, PT_OIL, PT_PHOT, PT_NEUT, PT_DUST};
    for (int k = 0; k < 30000; k++)
    {
        int i = sim->CreatePart(-1, layout.Between(4, XRES - 5), layout.Between(4, YRES - 5), kinds[k % 7]);
        if (i >= 0 && k % 3 == 0)
        {
            sim->parts[i].vx = float(layout.Between(-120, 120)) * 0.1f;
            sim->parts[i].vy = float(layout.Between(-120, 120)) * 0.1f;
        }
    }
    uint64_t hash = Run();
    EXPECT_EQ(hash, 0x7cb4f0d782a4f8f1ull) << std::hex << hash;
}

// The rare features the pass tests for: wall electricity through conductive walls, sparks in metal, bonds
// of metals that break under pressure, black holes, photons in glass, particles in stasis, E-hole and
// detector walls, pressure held back in wall cells, radial gravity.
TEST_F(FrameStepRun, RareFeaturesRadialGravity)
{
    Start(31337, 1);
    sim->gravityMode = 2;
    sim->ambientHeatEnabled = 1;
    for (int x = 60; x < 300; x++)
    {
        sim->CreatePart(-1, x, 60, PT_METL);
        sim->CreatePart(-1, x, 61, PT_METL);
    }
    for (int cx = 20; cx < 30; cx++)
        sim->wallMap[16][cx] = WL_CNDTW;
    for (int k = 0; k < 6; k++)
        sim->CreatePart(-1, 60 + 40 * k, 60, PT_SPRK);
    fieldshapes::Fill(*sim, {340, 100, 400, 140}, [](int x, int y) {
        const int band = (x / 10 + y / 10) % 3;
        return band == 0 ? PT_GOLD : band == 1 ? PT_IRON : PT_BMTL;
    });
    for (int cy = 24; cy < 36; cy++)
        for (int cx = 84; cx < 102; cx++)
            sim->pressure[cy][cx] = 40.0f;
    sim->CreatePart(-1, 150, 300, PT_BHOL);
    sim->CreatePart(-1, 120, 140, PT_NBHL);
    sim->CreatePart(-1, 260, 200, PT_NBHL);
    fieldshapes::Fill(*sim, {440, 250, 480, 290}, PT_GLAS);
    for (int k = 0; k < 400; k++)
    {
        int i = sim->CreatePart(-1, layout.Between(400, 520), layout.Between(200, 340), k % 2 ? PT_PHOT : PT_NEUT);
        if (i >= 0)
            sim->parts[i].temp = float(layout.Between(300, 3000));
    }
    for (int cy = 60; cy < 64; cy++)
        for (int cx = 20; cx < 40; cx++)
            sim->wallMap[cy][cx] = cx < 28 ? WL_STASIS : (cx < 34 ? WL_EHOLE : WL_DTECT);
    for (int cy = 40; cy < 46; cy++)
        for (int cx = 20; cx < 40; cx++)
            sim->wallMap[cy][cx] = WL_STRM;
    for (int y = 150; y < 260; y++)
        for (int x = 80; x < 160; x++)
            if (layout.Between(0, 1))
            {
                int i = sim->CreatePart(-1, x, y, (x + y) % 3 ? PT_WATR : PT_SAND);
                if (i >= 0 && y > 160 && y < 184)
                    sim->parts[i].temp = 420.0f;
            }
    fieldshapes::Fill(*sim, {480, 240, 560, 250}, PT_WATR);
    uint64_t hash = Run();
    EXPECT_EQ(hash, 0x95510303290deae9ull) << std::hex << hash;
}

// Each field draws from its own generators: a second field stepped between a field's frames, on the same
// thread, leaves its run as it is alone. The mix draws on both generators (motion, burning, growth, the
// stacking check of a crowded pixel, air blocking by walls).
TEST(Determinism, AFieldRunsAsAloneBesideAnotherOnItsThread)
{
    auto build = [](unsigned seed) {
        auto field = std::make_unique<Simulation>();
        field->Seed(seed);
        field->ambientHeatEnabled = 1;
        const int kinds[] = {PT_SAND, PT_WATR, PT_FIRE, PT_PLNT, PT_OIL, PT_SALT};
        fieldshapes::Fill(*field, {60, 60, 400, 200}, [&](int x, int y) { return x % 2 ? 0 : kinds[(x / 30 + y / 20) % 6]; });
        for (int cx = 10; cx < 40; cx++)
            field->wallMap[45][cx] = WL_WALL;
        for (int k = 0; k < 8; k++)
            field->CreatePart(-3, 300, 300, PT_DUST);
        return field;
    };
    auto step = [](Simulation &field) {
        field.BeginFrame();
        field.UpdateParticleRange(0, MAX_PARTICLES);
        field.EndFrame();
    };
    auto alone = build(31);
    for (int frame = 0; frame < 60; frame++)
        step(*alone);
    auto first = build(31), second = build(32);
    for (int frame = 0; frame < 60; frame++)
    {
        step(*first);
        step(*second);
    }
    EXPECT_EQ(HashFrameState(*first), HashFrameState(*alone));
    EXPECT_NE(HashFrameState(*second), HashFrameState(*alone));
}

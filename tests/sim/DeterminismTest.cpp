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
#include "sim/Simulation.h"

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
        SeedRandomSources(seed);
        sim = std::make_unique<Simulation>();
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
}

// Every element's start values, with and without a creation variant, in one field.
TEST(Determinism, StartValuesOfEveryElement)
{
    SeedRandomSources(77);
    auto sim = std::make_unique<Simulation>();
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
    EXPECT_EQ(HashField(*sim), 0x101a403f2b815a05ull) << std::hex << HashField(*sim);
}

// A mixed field for a few hundred frames: powders, liquids, gases, energy particles, heat, air and walls.
TEST_F(RecordedRun, MixedField)
{
    Start(4242, 1);
    sim->ambientHeatEnabled = 1;
    const int kinds[] = {PT_SAND, PT_WATR, PT_DUST, PT_OIL, PT_STNE, PT_GAS, PT_SALT, PT_ICEI, PT_BRCK, PT_WTRV};
    for (int y = 40; y < 200; y++)
        for (int x = 40; x < 560; x++)
            if (layout.Between(0, 3) == 0)
                sim->CreatePart(-1, x, y, kinds[(x / 52 + y / 40) % 10]);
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

// The frame step on several threads computes the same field as on one: fields stepped side by side with
// 1, 2, 3 and 7 threads must agree in every particle, map, air grid and count, bit for bit, after every
// few frames. The scenes cover what the threaded stages touch: air with walls, fans and pressure, ambient
// heat pulling the air up, a full field, scattered falling grains, particles that die in the map rebuild
// (also under a filter that takes the pixel after them), energy particles, and a paused frame.
// Also built into the ThreadSanitizer program, where the threads' sharing of the grids is checked.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include "core/RandomGenerator.h"
#include "sim/Air.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"
#include "support/sim/FieldShapes.h"

namespace
{
#if defined(__SANITIZE_THREAD__)
constexpr int Frames = 12;
#elif defined(__SANITIZE_ADDRESS__)
constexpr int Frames = 24;
#else
constexpr int Frames = 60;
#endif
constexpr int CompareEvery = 6;

// The name of the first part of the state in which the fields differ, or empty when they agree.
std::string FirstDifference(const Simulation &a, const Simulation &b)
{
    auto same = [](const auto &x, const auto &y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    if (a.lastActiveIndex != b.lastActiveIndex || a.Internals().firstFreeIndex != b.Internals().firstFreeIndex ||
        a.particleCount != b.particleCount)
        return "slot bookkeeping";
    if (std::memcmp(a.parts, b.parts, sizeof(Particle) * size_t(a.lastActiveIndex + 1)))
        return "particles";
    const struct
    {
        const char *name;
        bool equal;
    } parts[] = {
        {"pmap", same(a.pmap, b.pmap)},
        {"photons", same(a.photons, b.photons)},
        {"pixelParticleCount", same(a.Internals().pixelParticleCount, b.Internals().pixelParticleCount)},
        {"blackHoleMap", same(a.Internals().blackHoleMap, b.Internals().blackHoleMap)},
        {"elementCount", same(a.elementCount, b.elementCount)},
        {"elecMap", same(a.elecMap, b.elecMap)},
        {"pressure", same(a.air->pressure, b.air->pressure)},
        {"velocityX", same(a.air->velocityX, b.air->velocityX)},
        {"velocityY", same(a.air->velocityY, b.air->velocityY)},
        {"ambientHeat", same(a.air->ambientHeat, b.air->ambientHeat)},
        {"previousAmbientHeat", same(a.Internals().previousAmbientHeat, b.Internals().previousAmbientHeat)},
        {"blockAir", same(a.air->blockAir, b.air->blockAir)},
        {"blockAirHeat", same(a.air->blockAirHeat, b.air->blockAirHeat)},
    };
    for (const auto &part : parts)
        if (!part.equal)
            return part.name;
    return "";
}

void FullSandAndWater(Simulation &sim, RandomGenerator &)
{
    sim.ApplyEdgeMode(1);
    sim.ambientHeatEnabled = 1;
    fieldshapes::SandAndWater(sim, 4);
}

void FallingSand(Simulation &sim, RandomGenerator &layout)
{
    sim.ApplyEdgeMode(2);
    int placed = 0;
    while (placed < 60000)
        if (sim.CreatePart(-1, layout.Between(4, XRES - 5), layout.Between(4, YRES - 5), PT_SAND) >= 0)
            placed++;
}

// Walls, a stream wall, fans, held pressure, warm and cold regions under vertical gravity, elements that
// burn, grow and die.
void WallsFansPressureHeat(Simulation &sim, RandomGenerator &layout)
{
    sim.ApplyEdgeMode(1);
    sim.ambientHeatEnabled = 1;
    const int kinds[] = {PT_SAND, PT_WATR, PT_OIL, PT_FIRE, PT_PLNT, PT_LAVA, PT_WTRV, PT_CO2, PT_SMKE};
    fieldshapes::Fill(sim, {30, 30, 580, 250},
                      [&](int x, int y) { return layout.Between(0, 2) == 0 ? kinds[(x / 46 + y / 37) % 9] : 0; });
    for (int cx = 20; cx < 60; cx++)
    {
        sim.wallMap[70][cx] = WL_WALL;
        if (cx % 8)
            sim.wallMap[80][cx] = WL_STRM;
    }
    for (int cy = 62; cy < 70; cy++)
        sim.wallMap[cy][20] = sim.wallMap[cy][59] = WL_WALL;
    for (int cx = 100; cx < 140; cx++)
    {
        sim.wallMap[75][cx] = WL_FAN;
        sim.fanVelocityX[75][cx] = 0.8f;
        sim.fanVelocityY[75][cx] = -6.5f;
    }
    for (int cy = 2; cy < 8; cy++)
        for (int cx = 130; cx < 140; cx++)
            sim.pressure[cy][cx] = 40.0f;
    for (int cy = 10; cy < 60; cy++)
        for (int cx = 10; cx < 140; cx++)
            sim.air->ambientHeat[cy][cx] = cy < 30 ? 900.0f : 250.0f;
}

// Particles that die in the map rebuild with later particles on their pixels (a filter that takes the
// pixel only where it is empty, sand over it), energy particles sharing pixels, radial gravity, pressure
// and air blocked by walls, stasis. The dying particles, the ones stacked on them and the rest lie in
// different slot ranges, so that a pixel's entries come from different threads.
void DyingUnderFilters(Simulation &sim, RandomGenerator &layout)
{
    sim.ApplyEdgeMode(0);
    sim.gravityMode = 2;
    sim.ambientHeatEnabled = 1;
    auto block = [&](int x0, int x1, int y0, int y1, int a, int b) {
        fieldshapes::Fill(sim, {x0, y0, x1, y1}, [&](int x, int y) { return layout.Between(0, 1) ? ((x + y) % 3 ? a : b) : 0; });
    };
    block(60, 200, 200, 300, PT_WATR, PT_DUST);
    const int dying[] = {PT_FIRE, PT_PLSM, PT_SMKE};
    int fire[400];
    for (int k = 0; k < 400; k++)
    {
        fire[k] = sim.CreatePart(-1, 100 + (k % 40) * 3, 100 + (k / 40) * 3, dying[k % 3]);
        if (fire[k] >= 0)
            sim.parts[fire[k]].life = 1 + k % 3;
    }
    block(400, 520, 40, 100, PT_SAND, PT_SALT);
    for (int k = 0; k < 600; k++)
    {
        const int i = sim.CreatePart(-1, layout.Between(300, 500), layout.Between(150, 300), k % 2 ? PT_PHOT : PT_NEUT);
        if (i >= 0 && k % 5 == 0)
            sim.parts[i].x = 120.0f; // several on one pixel column
    }
    // Filters and sand created after the dying particles, moved onto their pixels.
    for (int k = 0; k < 400; k++)
    {
        if (fire[k] < 0)
            continue;
        const int j = sim.CreatePart(-1, 300 + k % 100, 20 + k / 100, k % 4 == 3 ? PT_SAND : (k % 2 ? PT_FILT : PT_INVIS));
        if (j >= 0)
        {
            sim.parts[j].x = sim.parts[fire[k]].x;
            sim.parts[j].y = sim.parts[fire[k]].y;
        }
    }
    for (int cy = 60; cy < 64; cy++)
        for (int cx = 20; cx < 40; cx++)
            sim.wallMap[cy][cx] = cx < 28 ? WL_STASIS : WL_WALL;
    for (int cy = 24; cy < 36; cy++)
        for (int cx = 84; cx < 102; cx++)
            sim.pressure[cy][cx] = 60.0f;
}

struct Scene
{
    const char *name;
    void (*build)(Simulation &, RandomGenerator &);
    bool pauseOnce;
};

void PrintTo(const Scene &scene, std::ostream *out)
{
    *out << scene.name;
}

class ThreadedFrameStep : public ::testing::TestWithParam<Scene>
{
};

TEST_P(ThreadedFrameStep, SameFieldForAnyThreadCount)
{
    const Scene &scene = GetParam();
    const unsigned counts[] = {1, 2, 3, 7};
    std::unique_ptr<Simulation> fields[4];
    for (int k = 0; k < 4; k++)
    {
        fields[k] = std::make_unique<Simulation>();
        Simulation &sim = *fields[k];
        sim.Seed(2024);
        RandomGenerator layout;
        layout.Seed(2024);
        scene.build(sim, layout);
        // A whole-field recount falls inside the run.
        sim.frameCount = 170;
        sim.SetThreads(counts[k]);
        EXPECT_EQ(sim.Threads(), counts[k]);
    }
    for (int frame = 1; frame <= Frames; frame++)
    {
        for (auto &field : fields)
        {
            field->paused = scene.pauseOnce && frame == Frames / 2;
            field->BeginFrame();
            field->UpdateParticleRange(0, MAX_PARTICLES);
            field->EndFrame();
        }
        if (frame % CompareEvery)
            continue;
        for (int k = 1; k < 4; k++)
        {
            const std::string difference = FirstDifference(*fields[0], *fields[k]);
            ASSERT_EQ(difference, "") << scene.name << ": " << counts[k] << " threads differ after frame " << frame;
        }
    }
    EXPECT_GT(fields[0]->particleCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ThreadedFrameStep,
                         ::testing::Values(Scene{"FullSandAndWater", FullSandAndWater, false},
                                           Scene{"FallingSand", FallingSand, false},
                                           Scene{"WallsFansPressureHeat", WallsFansPressureHeat, true},
                                           Scene{"DyingUnderFilters", DyingUnderFilters, false}),
                         [](const ::testing::TestParamInfo<Scene> &scene) { return std::string(scene.param.name); });
}

// Threads can be taken back: a field returned to one thread keeps stepping as before.
TEST(ThreadedFrameStepSettings, ThreadsCanBeChangedBetweenFrames)
{
    auto build = [](unsigned threads) {
        auto sim = std::make_unique<Simulation>();
        sim->Seed(7);
        RandomGenerator layout;
        layout.Seed(7);
        WallsFansPressureHeat(*sim, layout);
        sim->SetThreads(threads);
        return sim;
    };
    auto step = [](Simulation &sim, int frames) {
        for (int k = 0; k < frames; k++)
        {
            sim.BeginFrame();
            sim.UpdateParticleRange(0, MAX_PARTICLES);
            sim.EndFrame();
        }
    };
    auto one = build(1), changing = build(4);
    step(*one, 10);
    step(*changing, 5);
    changing->SetThreads(1);
    EXPECT_EQ(changing->Threads(), 1u);
    step(*changing, 3);
    changing->SetThreads(3);
    step(*changing, 2);
    EXPECT_EQ(FirstDifference(*one, *changing), "");
}

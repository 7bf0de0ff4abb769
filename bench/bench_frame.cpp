// One simulation frame as the game screen runs it (BeginFrame, UpdateParticleRange over every slot,
// EndFrame) on three fields:
//   Empty:   no particles; the fixed cost of a frame (air, map rebuild, wall blocking).
//   Full:    every pixel of the inner area (604 x 376) filled, the left half SAND, the right half WATR,
//            solid edges so nothing drains away, ambient heat on.
//   Falling: 100,000 SAND grains scattered at random over the field in loop edge mode, so that they keep
//            falling through the bottom edge and back in at the top.
// Run with --benchmark_repetitions=5 (the default below) and read the medians; "per_particle" is the time
// per particle of the field.
#include <benchmark/benchmark.h>
#include <memory>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

namespace
{
void StepFrame(Simulation &sim)
{
    sim.BeginFrame();
    sim.UpdateParticleRange(0, MAX_PARTICLES);
    sim.EndFrame();
}

void Run(benchmark::State &state, Simulation &sim)
{
    // Settle into the field's steady state before timing.
    for (int k = 0; k < 20; k++)
        StepFrame(sim);
    for (auto _ : state)
        StepFrame(sim);
    state.counters["particles"] = sim.particleCount;
    state.counters["per_particle"] =
        benchmark::Counter(sim.particleCount ? double(sim.particleCount) : 1.0,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FrameEmpty(benchmark::State &state)
{
    SeedRandomSources(1);
    auto sim = std::make_unique<Simulation>();
    Run(state, *sim);
}

void BM_FrameFull(benchmark::State &state)
{
    SeedRandomSources(2);
    auto sim = std::make_unique<Simulation>();
    sim->ApplyEdgeMode(1);
    sim->ambientHeatEnabled = 1;
    for (int y = 4; y < YRES - 4; y++)
        for (int x = 4; x < XRES - 4; x++)
            sim->CreatePart(-1, x, y, x < XRES / 2 ? PT_SAND : PT_WATR);
    Run(state, *sim);
}

void BM_FrameFalling(benchmark::State &state)
{
    SeedRandomSources(3);
    auto sim = std::make_unique<Simulation>();
    sim->ApplyEdgeMode(2);
    RandomGenerator rng;
    rng.Seed(3);
    int placed = 0;
    while (placed < 100000)
        if (sim->CreatePart(-1, rng.Between(4, XRES - 5), rng.Between(4, YRES - 5), PT_SAND) >= 0)
            placed++;
    Run(state, *sim);
}
}

BENCHMARK(BM_FrameEmpty)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameFull)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameFalling)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

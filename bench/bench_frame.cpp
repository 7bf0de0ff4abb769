// One simulation frame as the game screen runs it (BeginFrame, UpdateParticleRange over every slot,
// EndFrame) on three fields:
//   Empty:   no particles; the fixed cost of a frame (air, map rebuild, wall blocking).
//   Full:    every pixel of the inner area (604 x 376) filled, the left half SAND, the right half WATR,
//            solid edges so nothing drains away, ambient heat on.
//   Falling: 100,000 SAND grains scattered at random over the field in loop edge mode, so that they keep
//            falling through the bottom edge and back in at the top.
//   Memcpy:  a copy of the whole particle array (MAX_PARTICLES records), the baseline in the same run:
//            read every figure as frame / memcpy, since the machine's load moves absolute times. Each
//            frame benchmark also times such copies itself, just before its frames, and states the ratio
//            as "memcpys" (its mean frame time over the median copy).
// Run with --benchmark_repetitions=5 (the default below) and read the medians; "per_particle" is the time
// per particle of the field.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>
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

// The median time of a copy of the particle array, in seconds, from this process right now.
double MemcpySeconds()
{
    auto from = std::make_unique<Particle[]>(MAX_PARTICLES);
    auto to = std::make_unique<Particle[]>(MAX_PARTICLES);
    std::memset(static_cast<void *>(from.get()), 1, sizeof(Particle) * MAX_PARTICLES);
    std::memset(static_cast<void *>(to.get()), 0, sizeof(Particle) * MAX_PARTICLES);
    std::vector<double> times;
    for (int k = 0; k < 31; k++)
    {
        auto start = std::chrono::steady_clock::now();
        std::memcpy(static_cast<void *>(to.get()), from.get(), sizeof(Particle) * MAX_PARTICLES);
        benchmark::ClobberMemory();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 15, times.end());
    return times[15];
}

void Run(benchmark::State &state, Simulation &sim)
{
    // Settle into the field's steady state before timing.
    for (int k = 0; k < 20; k++)
        StepFrame(sim);
    const double copy = MemcpySeconds();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        StepFrame(sim);
    const double frames = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["memcpys"] = frames / double(state.iterations()) / copy;
    state.counters["particles"] = sim.particleCount;
    state.counters["per_particle"] =
        benchmark::Counter(sim.particleCount ? double(sim.particleCount) : 1.0,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MemcpyParticles(benchmark::State &state)
{
    auto from = std::make_unique<Particle[]>(MAX_PARTICLES);
    auto to = std::make_unique<Particle[]>(MAX_PARTICLES);
    std::memset(static_cast<void *>(from.get()), 1, sizeof(Particle) * MAX_PARTICLES);
    std::memset(static_cast<void *>(to.get()), 0, sizeof(Particle) * MAX_PARTICLES);
    for (auto _ : state)
    {
        std::memcpy(static_cast<void *>(to.get()), from.get(), sizeof(Particle) * MAX_PARTICLES);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sizeof(Particle) * MAX_PARTICLES));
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

BENCHMARK(BM_MemcpyParticles)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameEmpty)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameFull)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameFalling)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

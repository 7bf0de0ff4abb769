// One simulation frame as the game screen runs it (BeginFrame, UpdateParticleRange over every slot,
// EndFrame) on three fields:
//   Empty:   no particles; the fixed cost of a frame (air, map rebuild, wall blocking).
//   Full:    every pixel of the inner area (604 x 376) filled, the left half SAND, the right half WATR,
//            solid edges so nothing drains away, ambient heat on.
//   Falling: 100,000 SAND grains scattered at random over the field in loop edge mode, so that they keep
//            falling through the bottom edge and back in at the top.
//   FullThreaded, FallingThreaded: the same two fields with the frame step's field-wide stages (air, the
//            map rebuild) on min(hardware threads, 8) threads (the "threads" counter); the particle pass
//            stays on one. Compare their "memcpys" with the single-threaded runs beside them.
//   Memcpy:  a copy of the whole particle array (MAX_PARTICLES records), the baseline in the same run:
//            read every figure as frame / memcpy, since the machine's load moves absolute times. Each
//            frame benchmark also times one such copy after each of its frames and states the ratio as
//            "memcpys" (its frame time over the mean copy).
// Run with --benchmark_repetitions=5 (the default below) and read the medians; "per_particle" is the time
// per particle of the field.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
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

// Two particle arrays for the copies of the baseline, made once.
struct CopyBuffers
{
    std::unique_ptr<Particle[]> from = std::make_unique<Particle[]>(MAX_PARTICLES);
    std::unique_ptr<Particle[]> to = std::make_unique<Particle[]>(MAX_PARTICLES);
    CopyBuffers()
    {
        std::memset(static_cast<void *>(from.get()), 1, sizeof(Particle) * MAX_PARTICLES);
        std::memset(static_cast<void *>(to.get()), 0, sizeof(Particle) * MAX_PARTICLES);
    }
    void Copy()
    {
        std::memcpy(static_cast<void *>(to.get()), from.get(), sizeof(Particle) * MAX_PARTICLES);
        benchmark::ClobberMemory();
    }
};

unsigned BenchThreads()
{
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware == 0 ? 1 : (hardware < 8 ? hardware : 8);
}

void Run(benchmark::State &state, Simulation &sim)
{
    static CopyBuffers buffers;
    // Settle into the field's steady state before timing.
    for (int k = 0; k < 20; k++)
        StepFrame(sim);
    // Each frame is followed by one copy, timed apart from it, so that both see the same load.
    double copies = 0.0;
    for (auto _ : state)
    {
        StepFrame(sim);
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        buffers.Copy();
        copies += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    state.counters["memcpys"] = benchmark::Counter(copies / double(state.iterations()),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["particles"] = sim.particleCount;
    state.counters["threads"] = sim.Threads();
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
    auto sim = std::make_unique<Simulation>();
    sim->Seed(1);
    Run(state, *sim);
}

void FillFull(Simulation &sim)
{
    sim.Seed(2);
    sim.ApplyEdgeMode(1);
    sim.ambientHeatEnabled = 1;
    for (int y = 4; y < YRES - 4; y++)
        for (int x = 4; x < XRES - 4; x++)
            sim.CreatePart(-1, x, y, x < XRES / 2 ? PT_SAND : PT_WATR);
}

void BM_FrameFull(benchmark::State &state)
{
    auto sim = std::make_unique<Simulation>();
    FillFull(*sim);
    Run(state, *sim);
}

void BM_FrameFullThreaded(benchmark::State &state)
{
    auto sim = std::make_unique<Simulation>();
    FillFull(*sim);
    sim->SetThreads(BenchThreads());
    Run(state, *sim);
}

void FillFalling(Simulation &sim)
{
    sim.Seed(3);
    sim.ApplyEdgeMode(2);
    RandomGenerator rng;
    rng.Seed(3);
    int placed = 0;
    while (placed < 100000)
        if (sim.CreatePart(-1, rng.Between(4, XRES - 5), rng.Between(4, YRES - 5), PT_SAND) >= 0)
            placed++;
}

void BM_FrameFalling(benchmark::State &state)
{
    auto sim = std::make_unique<Simulation>();
    FillFalling(*sim);
    Run(state, *sim);
}

void BM_FrameFallingThreaded(benchmark::State &state)
{
    auto sim = std::make_unique<Simulation>();
    FillFalling(*sim);
    sim->SetThreads(BenchThreads());
    Run(state, *sim);
}
}

BENCHMARK(BM_MemcpyParticles)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameEmpty)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameFull)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameFullThreaded)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameFalling)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameFallingThreaded)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

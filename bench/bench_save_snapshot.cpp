// Moving a field in and out of saves and undo snapshots.
//  Field "full": every pixel of the inner area (604 x 376 = 227,104 particles) holds a particle, cycling
//  through sixteen elements (powders, liquids, gases, solids, CLNE with an element in ctype, STOR with one
//  in tmp); a wall and fan row, one sign, rough air. Field "sparse": the same kinds on every 60th pixel
//  of the top 40 rows (about 410 particles), the same walls, air and sign.
//  - BuildSaveWhole: Simulation::BuildSaveWhole with the air grids, on the full field.
//  - LoadFromSave: Simulation::LoadFromSaveAtOrigin of that save, with air, into a cleared field (the
//    clear is not timed).
//  - TakeSnapshot / RestoreSnapshot: on the full and the sparse field. The counter snapshot_bytes is the
//    memory one snapshot holds.
#include <benchmark/benchmark.h>
#include <memory>
#include "save/GameSave.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/Snapshot.h"

namespace
{
std::unique_ptr<Simulation> MakeField(bool full)
{
    auto sim = std::make_unique<Simulation>();
    sim->Seed(77);
    const int kinds[] = {PT_DUST, PT_WATR, PT_OIL, PT_GAS, PT_METL, PT_DMND, PT_SAND, PT_WOOD, PT_CLNE,
        PT_STOR, PT_ICEI, PT_GOLD, PT_INSL, PT_CNCT, PT_NBLE, PT_SALT};
    int k = 0;
    int lastRow = full ? YRES - 4 : 44;
    for (int y = 4; y < lastRow; y++)
        for (int x = 4; x < XRES - 4; x++)
        {
            if (!full && (y * XRES + x) % 60)
                continue;
            int i = sim->CreatePart(-3, x, y, kinds[k++ % 16]);
            if (i < 0)
                continue;
            if (sim->parts[i].type == PT_CLNE)
                sim->parts[i].ctype = PT_WATR;
            else if (sim->parts[i].type == PT_STOR)
                sim->parts[i].tmp = PT_DUST;
        }
    for (int cx = 10; cx < 140; cx++)
    {
        sim->wallMap[80][cx] = WL_FAN;
        sim->fanVelocityX[80][cx] = 1.5f;
    }
    for (int cy = 0; cy < CELL_ROWS; cy++)
        for (int cx = 0; cx < CELL_COLUMNS; cx++)
            sim->pressure[cy][cx] = float((cx * 7 + cy * 3) % 41 - 20);
    sim->signs.emplace_back(String("bench"), 300, 200, 1);
    sim->RebuildParticleMaps(false);
    return sim;
}

void BuildSaveWhole(benchmark::State &state)
{
    auto sim = MakeField(true);
    for (auto _ : state)
    {
        std::unique_ptr<GameSave> save(sim->BuildSaveWhole(true));
        benchmark::DoNotOptimize(save->particleCount);
    }
    state.counters["particles"] = double(sim->lastActiveIndex + 1);
}
BENCHMARK(BuildSaveWhole)->Unit(benchmark::kMillisecond);

void LoadFromSave(benchmark::State &state)
{
    auto source = MakeField(true);
    std::unique_ptr<GameSave> save(source->BuildSaveWhole(true));
    source.reset();
    auto sim = std::make_unique<Simulation>();
    for (auto _ : state)
    {
        state.PauseTiming();
        sim->Clear();
        state.ResumeTiming();
        int result = sim->LoadFromSaveAtOrigin(save.get(), true);
        benchmark::DoNotOptimize(result);
    }
    state.counters["particles"] = double(save->particleCount);
}
BENCHMARK(LoadFromSave)->Unit(benchmark::kMillisecond);

void TakeSnapshot(benchmark::State &state)
{
    auto sim = MakeField(state.range(0) != 0);
    size_t bytes = 0;
    for (auto _ : state)
    {
        std::unique_ptr<Snapshot> snap(sim->TakeSnapshot());
        bytes = snap->MemoryBytes();
        benchmark::DoNotOptimize(snap->particles.data());
    }
    state.counters["snapshot_bytes"] = double(bytes);
    state.SetLabel(state.range(0) ? "full" : "sparse");
}
BENCHMARK(TakeSnapshot)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void RestoreSnapshot(benchmark::State &state)
{
    auto sim = MakeField(state.range(0) != 0);
    std::unique_ptr<Snapshot> snap(sim->TakeSnapshot());
    for (auto _ : state)
    {
        sim->RestoreSnapshot(*snap);
        benchmark::DoNotOptimize(sim->parts[0].type);
    }
    state.counters["snapshot_bytes"] = double(snap->MemoryBytes());
    state.SetLabel(state.range(0) ? "full" : "sparse");
}
BENCHMARK(RestoreSnapshot)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
}

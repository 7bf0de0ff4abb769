// Air and Newtonian gravity costs per frame.
//  - AirStep: one Air::UpdateAir over the whole 153 x 96 cell grid, with wall boxes blocking the air, a
//    fan row and a pressure field that starts rough (random pressures everywhere).
//  - AirHeatStep: one Air::UpdateAirHeat over the same grid.
//  - GravityRecompute: one field computation (forward and two inverse 192 x 306 transforms) on the calling
//    thread, with 200 masses of which one changes every iteration so that each step recomputes.
//  - GravityHandOver: the main thread's share of a frame with the worker running and nothing to
//    recompute: gather one mass, ExchangeWithWorker (pointer swaps, two masking passes, clearing the
//    mass grid).
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>
#include "core/RandomGenerator.h"
#include "sim/Air.h"
#include "sim/NewtonianGravity.h"
#include "sim/Simulation.h"

namespace
{
void PrepareAirField(Simulation &sim)
{
    Air &air = *sim.air;
    RandomGenerator rng;
    rng.Seed(42);
    for (int y = 0; y < CELL_ROWS; y++)
        for (int x = 0; x < CELL_COLUMNS; x++)
        {
            air.pressure[y][x] = float(rng.Between(-100, 100));
            air.velocityX[y][x] = float(rng.Between(-30, 30)) * 0.1f;
            air.velocityY[y][x] = float(rng.Between(-30, 30)) * 0.1f;
            air.ambientHeat[y][x] = 273.15f + float(rng.Between(0, 200));
            air.blockAir[y][x] = 0;
            air.blockAirHeat[y][x] = 0;
        }
    // Six hollow wall boxes and a fan row.
    for (int b = 0; b < 6; b++)
    {
        int left = 10 + b * 23, top = 20 + (b % 2) * 30, right = left + 15, bottom = top + 20;
        for (int x = left; x <= right; x++)
            air.blockAir[top][x] = air.blockAir[bottom][x] = air.blockAirHeat[top][x] = air.blockAirHeat[bottom][x] = 1;
        for (int y = top; y <= bottom; y++)
            air.blockAir[y][left] = air.blockAir[y][right] = air.blockAirHeat[y][left] = air.blockAirHeat[y][right] = 1;
    }
    for (int x = 20; x < 130; x++)
    {
        sim.wallMap[85][x] = 5;
        sim.fanVelocityX[85][x] = 2.0f;
    }
}

void AirStep(benchmark::State &state)
{
    auto sim = std::make_unique<Simulation>();
    PrepareAirField(*sim);
    for (auto _ : state)
    {
        sim->air->UpdateAir();
        benchmark::DoNotOptimize(sim->air->pressure[40][70]);
    }
}
BENCHMARK(AirStep)->Unit(benchmark::kMicrosecond);

void AirHeatStep(benchmark::State &state)
{
    auto sim = std::make_unique<Simulation>();
    PrepareAirField(*sim);
    for (auto _ : state)
    {
        sim->air->UpdateAirHeat();
        benchmark::DoNotOptimize(sim->air->ambientHeat[40][70]);
    }
}
BENCHMARK(AirHeatStep)->Unit(benchmark::kMicrosecond);

void GravityRecompute(benchmark::State &state)
{
    std::vector<unsigned char> walls(NCELL, 0);
    NewtonianGravity gravity;
    gravity.walls = walls.data();
    gravity.UpdateMask();
    gravity.EnsurePlans();
    RandomGenerator rng;
    rng.Seed(7);
    std::vector<int> cells;
    for (int i = 0; i < 200; i++)
        cells.push_back(rng.Between(0, NCELL - 1));
    float toggle = 1.0f;
    for (auto _ : state)
    {
        for (int cell : cells)
            gravity.workerMass[cell] = 1.0f;
        gravity.workerMass[cells[0]] = toggle;
        toggle = toggle == 1.0f ? 2.0f : 1.0f;
        gravity.ComputeField();
        benchmark::DoNotOptimize(gravity.workerX[70]);
    }
}
BENCHMARK(GravityRecompute)->Unit(benchmark::kMicrosecond);

void GravityHandOver(benchmark::State &state)
{
    std::vector<unsigned char> walls(NCELL, 0);
    NewtonianGravity gravity;
    gravity.walls = walls.data();
    gravity.UpdateMask();
    gravity.StartWorker();
    // Let the worker finish its planning and first step before timing.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline && gravity.gravityX[40 * CELL_COLUMNS + 71] == 0.0f)
    {
        gravity.gravMap[40 * CELL_COLUMNS + 70] = 1.0f;
        gravity.ExchangeWithWorker();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto _ : state)
    {
        gravity.gravMap[40 * CELL_COLUMNS + 70] = 1.0f;
        gravity.ExchangeWithWorker();
        benchmark::DoNotOptimize(gravity.gravityX[40 * CELL_COLUMNS + 71]);
    }
    gravity.StopWorker();
}
BENCHMARK(GravityHandOver)->Unit(benchmark::kMicrosecond);
}

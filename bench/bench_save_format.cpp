// Writing and reading the current save format for a save of the whole field (153 x 96 cells): the lower
// half of the field packed with particles (117,504, one per pixel, a dozen element types with varied
// temperatures, life, tmp and velocities), walls along the edges, pressure and velocity everywhere and
// ambient heat on. Counters: the file size and the particle count.
#include <benchmark/benchmark.h>
#include <random>
#include "client/GameSave.h"

namespace
{
GameSave *BuildFieldSave()
{
    auto *save = new GameSave(GameSave::MaxBlockWidth, GameSave::MaxBlockHeight);
    std::mt19937 random(2024);
    const int types[] = { 1, 2, 3, 5, 6, 12, 15, 27, 44, 99, 149, 180 };
    const int width = GameSave::MaxBlockWidth * 4;
    const int height = GameSave::MaxBlockHeight * 4;
    int count = 0;
    for (int y = height / 2; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            Particle &part = save->particles[size_t(count++)];
            part = Particle{};
            part.type = types[random() % std::size(types)];
            part.x = float(x);
            part.y = float(y);
            part.temp = 273.15f + float(random() % 400);
            part.life = int(random() % 120);
            part.tmp = random() % 4 ? 0 : int(random() % 1000);
            part.vx = float(int(random() % 33) - 16) / 16.0f;
            part.vy = float(int(random() % 33) - 16) / 16.0f;
        }
    }
    save->particleCount = count;
    for (int y = 0; y < GameSave::MaxBlockHeight; y++)
    {
        for (int x = 0; x < GameSave::MaxBlockWidth; x++)
        {
            if (x == 0 || y == 0 || x == GameSave::MaxBlockWidth - 1 || y == GameSave::MaxBlockHeight - 1)
                save->wallMap[y][x] = 8;
            save->pressureMap[y][x] = float(int(random() % 2000) - 1000) / 100.0f;
            save->velocityXMap[y][x] = float(int(random() % 200) - 100) / 50.0f;
            save->velocityYMap[y][x] = float(int(random() % 200) - 100) / 50.0f;
            save->ambientHeatMap[y][x] = 295.15f + float(random() % 50);
        }
    }
    save->aheatEnable = true;
    save->pmapbits = 9;
    return save;
}

const GameSave &FieldSave()
{
    static const GameSave *save = BuildFieldSave();
    return *save;
}

void BM_WriteFieldSave(benchmark::State &state)
{
    const GameSave &save = FieldSave();
    size_t bytes = 0;
    for (auto _ : state)
    {
        std::vector<char> file = save.WriteCurrentFormat();
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_bytes"] = double(bytes);
    state.counters["particles"] = double(save.particleCount);
}
BENCHMARK(BM_WriteFieldSave)->Unit(benchmark::kMillisecond);

void BM_ReadFieldSave(benchmark::State &state)
{
    std::vector<char> file = FieldSave().WriteCurrentFormat();
    for (auto _ : state)
    {
        GameSave read(file.data(), file.size());
        benchmark::DoNotOptimize(read.particles.data());
    }
    state.counters["file_bytes"] = double(file.size());
}
BENCHMARK(BM_ReadFieldSave)->Unit(benchmark::kMillisecond);
}

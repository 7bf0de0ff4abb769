// Writing and reading the current save format for a save of the whole field (153 x 96 cells): the lower
// half of the field packed with particles (117,504, one per pixel, a dozen element types with varied
// temperatures, life, tmp and velocities), walls along the edges, pressure and velocity everywhere and
// ambient heat on. Counters: the file size and the particle count.
// The full-field scenes fill every pixel (235,008 particles), varied as above or all one element at one
// temperature (the repetitive body that bzip2's block sorting finds slowest); each is written through the
// save layer and its body compressed by the single-threaded library call beside it, the baseline.
#include <benchmark/benchmark.h>
#include <bzlib.h>
#include <random>
#include "save/GameSave.h"
#include "save/GameSaveCompress.h"

namespace
{
GameSave *BuildFieldSave(bool full = false, bool uniform = false)
{
    auto *save = new GameSave(GameSave::MaxBlockWidth, GameSave::MaxBlockHeight);
    std::mt19937 random(2024);
    const int types[] = { 1, 2, 3, 5, 6, 12, 15, 27, 44, 99, 149, 180 };
    const int width = GameSave::MaxBlockWidth * 4;
    const int height = GameSave::MaxBlockHeight * 4;
    int count = 0;
    for (int y = full ? 0 : height / 2; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            Particle &part = save->particles[size_t(count++)];
            part = Particle{};
            if (uniform)
            {
                part.type = 1;
                part.x = float(x);
                part.y = float(y);
                part.temp = 295.15f;
                continue;
            }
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

const GameSave &FullFieldSave(bool uniform)
{
    static const GameSave *varied = BuildFieldSave(true, false);
    static const GameSave *same = BuildFieldSave(true, true);
    return uniform ? *same : *varied;
}

// The uncompressed body of a written save.
std::vector<char> SaveBody(const GameSave &save)
{
    std::vector<char> file = save.WriteCurrentFormat();
    unsigned int length = uint8_t(file[8]) | uint8_t(file[9]) << 8 | uint8_t(file[10]) << 16 |
        unsigned(uint8_t(file[11])) << 24;
    std::vector<char> body(length);
    BZ2_bzBuffToBuffDecompress(body.data(), &length, file.data() + 12, unsigned(file.size() - 12), 0, 0);
    return body;
}

void BM_WriteFullFieldSave(benchmark::State &state)
{
    const GameSave &save = FullFieldSave(state.range(0));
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
BENCHMARK(BM_WriteFullFieldSave)->ArgName("uniform")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same body compressed by one library call on one thread.
void BM_CompressFullFieldOneThread(benchmark::State &state)
{
    std::vector<char> body = SaveBody(FullFieldSave(state.range(0)));
    std::vector<char> output(body.size() + body.size() / 100 + 600);
    for (auto _ : state)
    {
        unsigned int length = unsigned(output.size());
        BZ2_bzBuffToBuffCompress(output.data(), &length, body.data(), unsigned(body.size()), 9, 0, 0);
        benchmark::DoNotOptimize(output.data());
    }
    state.counters["body_bytes"] = double(body.size());
}
BENCHMARK(BM_CompressFullFieldOneThread)->ArgName("uniform")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CompressFullFieldParallel(benchmark::State &state)
{
    std::vector<char> body = SaveBody(FullFieldSave(state.range(0)));
    std::vector<char> output;
    for (auto _ : state)
    {
        save_blocks::CompressSaveBody(body.data(), body.size(), output);
        benchmark::DoNotOptimize(output.data());
    }
    state.counters["body_bytes"] = double(body.size());
    state.counters["stream_bytes"] = double(output.size());
}
BENCHMARK(BM_CompressFullFieldParallel)->ArgName("uniform")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

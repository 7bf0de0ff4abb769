// Reading a legacy save of the whole field (153 x 96 cells, "XQd", version 93) beside reading the same
// content in the current format: the lower half of the field packed with particles (117,504, one per
// pixel, a dozen element types with varied life, tmp, decoration and temperatures), walls along the
// edges. The current-format file is what the writer makes of the legacy save once read. Baseline: a copy
// of the particle array (235,008 records). Counters: the file sizes and the particle count.
#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include "../tests/save/GameSaveLegacyBuilder.h"
#include "save/GameSave.h"

namespace
{
const legacytest::Bytes &LegacyFile()
{
    static const legacytest::Bytes file = [] {
        legacytest::LegacySave save;
        save.width = GameSave::MaxBlockWidth;
        save.height = GameSave::MaxBlockHeight;
        for (int y = 0; y < save.height; y++)
            for (int x = 0; x < save.width; x++)
                if (x == 0 || y == 0 || x == save.width - 1 || y == save.height - 1)
                    save.walls[y * save.width + x] = 1;
        std::mt19937 random(2024);
        const unsigned char types[] = { 1, 2, 3, 5, 6, 12, 15, 27, 44, 99, 149, 180 };
        for (int y = save.height * 2; y < save.height * 4; y++)
        {
            for (int x = 0; x < save.width * 4; x++)
            {
                legacytest::StoredParticle part;
                part.type = types[random() % std::size(types)];
                part.x = x;
                part.y = y;
                part.vx = (unsigned char)(111 + random() % 33);
                part.vy = (unsigned char)(111 + random() % 33);
                part.life = unsigned(random() % 120);
                part.tmp = random() % 4 ? 0 : unsigned(random() % 1000);
                part.deco = random() % 8 ? 0 : 0xFF000000u | unsigned(random() % 0xFFFFFF);
                part.temp = 273 + unsigned(random() % 400);
                part.ctype = (unsigned char)(random() % 4);
                save.particles.push_back(part);
            }
        }
        return save.File();
    }();
    return file;
}

const std::vector<char> &CurrentFile()
{
    static const std::vector<char> file = [] {
        const legacytest::Bytes &legacy = LegacyFile();
        GameSave save(reinterpret_cast<const char *>(legacy.data()), legacy.size());
        return save.WriteCurrentFormat();
    }();
    return file;
}

void BM_CopyParticleArray(benchmark::State &state)
{
    std::vector<Particle> from(GameSave::MaxParticles), to(GameSave::MaxParticles);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(Particle));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyParticleArray)->Unit(benchmark::kMillisecond);

void BM_ReadLegacyFieldSave(benchmark::State &state)
{
    const legacytest::Bytes &file = LegacyFile();
    int particles = 0;
    for (auto _ : state)
    {
        GameSave read(reinterpret_cast<const char *>(file.data()), file.size());
        particles = read.particleCount;
        benchmark::DoNotOptimize(read.particles.data());
    }
    state.counters["file_bytes"] = double(file.size());
    state.counters["particles"] = double(particles);
}
BENCHMARK(BM_ReadLegacyFieldSave)->Unit(benchmark::kMillisecond);

void BM_ReadSameContentCurrentFormat(benchmark::State &state)
{
    const std::vector<char> &file = CurrentFile();
    int particles = 0;
    for (auto _ : state)
    {
        GameSave read(file.data(), file.size());
        particles = read.particleCount;
        benchmark::DoNotOptimize(read.particles.data());
    }
    state.counters["file_bytes"] = double(file.size());
    state.counters["particles"] = double(particles);
}
BENCHMARK(BM_ReadSameContentCurrentFormat)->Unit(benchmark::kMillisecond);
}

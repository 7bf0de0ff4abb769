// Developer tool, not part of the program: writes the save that the loopback fixture server hands out as
// online save 123 (tests/fixtures/save123.kvs). A brick box with a diamond floor, a heap of sand on the
// left and a pool of water on the right, so that a screenshot of the field shows plainly that it loaded.
// Usage: fixturesave OUTPUT
#include <cstdio>
#include <fstream>

#include "save/GameSave.h"
#include "records/ElementIds.h"
#include "sim/SimulationData.h"

namespace
{
void Add(GameSave &save, int type, int x, int y)
{
    Particle &particle = save.particles[size_t(save.particleCount++)];
    particle = Particle{};
    particle.type = type;
    particle.x = float(x);
    particle.y = float(y);
    particle.temp = 295.15f;
}
}

int main(int argc, char **argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: fixturesave OUTPUT\n");
        return 2;
    }
    constexpr int cellsWide = 60, cellsHigh = 40;
    GameSave save(cellsWide, cellsHigh);
    for (int x = 0; x < cellsWide; ++x)
    {
        save.wallMap[0][x] = WL_WALL;
        save.wallMap[cellsHigh - 1][x] = WL_WALL;
    }
    for (int y = 0; y < cellsHigh; ++y)
    {
        save.wallMap[y][0] = WL_WALL;
        save.wallMap[y][cellsWide - 1] = WL_WALL;
    }
    const int width = cellsWide * 4, height = cellsHigh * 4;
    for (int x = 4; x < width - 4; ++x)
        for (int y = height - 12; y < height - 4; ++y)
            Add(save, PT_DMND, x, y);
    for (int x = 8; x < width / 2 - 8; ++x)
        for (int y = height - 60; y < height - 12; ++y)
            Add(save, PT_SAND, x, y);
    for (int x = width / 2 + 8; x < width - 8; ++x)
        for (int y = height - 40; y < height - 12; ++y)
            Add(save, PT_WATR, x, y);
    for (int y = height - 80; y < height - 12; ++y)
        for (int x = width / 2 - 3; x < width / 2 + 3; ++x)
            Add(save, PT_BRCK, x, y);
    save.paused = true;
    std::vector<char> bytes = save.Serialise();
    if (bytes.empty())
        return 1;
    std::ofstream(argv[1], std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return 0;
}

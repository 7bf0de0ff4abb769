#include "sim/tools/Tool_Mix.h"
#include <cmath>
#include <cstdint>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/tools/ToolHelpers.h"

Tool_Mix::Tool_Mix()
{
    Identifier = "DEFAULT_TOOL_MIX";
    Name = "MIX";
    Colour = 0xFFD090;
    Description = "Mixes particles.";
}

int Tool_Mix::Apply(Simulation *sim, Particle *, int x, int y, int, int, float strength)
{
    if (!Simulation::InField(x, y))
        return 0;
    int r = sim->pmap[y][x];
    if (!r)
        return 0;
    RandomGenerator &rng = sim->sideRng;
    if (rng.Next32() % 100 != 0)
        return 0;
    int ownType = sim->elements[TYP(r)].Properties & (TYPE_PART | TYPE_LIQUID | TYPE_SOLID | TYPE_GAS | TYPE_ENERGY);
    if (!(ownType & (TYPE_PART | TYPE_LIQUID | TYPE_GAS)))
        return 0;

    // The square root of a negative or NaN strength is NaN, and converting that (or a huge value) to an
    // integer is undefined: only a reach of at least one pixel goes on, and a reach beyond 2^34 is cut
    // there, where every partner already lies far outside the field.
    float reach = std::trunc(std::sqrt(strength) * 10.0f);
    if (!(reach >= 1.0f))
        return 0;
    const float reachLimit = 17179869184.0f; // 2^34
    int64_t n = reach > reachLimit ? int64_t(1) << 34 : int64_t(reach);
    uint32_t d = rng.Next32();
    uint32_t e = rng.Next32();
    int64_t nx = x + int64_t(uint64_t(d) % uint64_t(n)) - n / 2;
    int64_t ny = y + int64_t(uint64_t(e) % uint64_t(n)) - n / 2;
    if (nx < 0 || ny < 0 || nx >= XRES || ny >= YRES)
        return 0;

    int s = sim->pmap[ny][nx];
    if (!s)
        return 0;
    int otherType = sim->elements[TYP(s)].Properties & (TYPE_PART | TYPE_LIQUID | TYPE_SOLID | TYPE_GAS | TYPE_ENERGY);
    if (otherType != ownType)
        return 0;

    sim->pmap[y][x] = s;
    sim->parts[ID(s)].x = float(x);
    sim->parts[ID(s)].y = float(y);
    sim->pmap[ny][nx] = r;
    sim->parts[ID(r)].x = float(nx);
    sim->parts[ID(r)].y = float(ny);
    return 1;
}

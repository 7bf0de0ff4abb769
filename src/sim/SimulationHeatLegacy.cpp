// The legacy heat mode's rules, which stand in for temperature when it is off: water boils and ice spreads
// by contact, and fuels change by pressure.
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

namespace
{
bool IsAnyOf(int t, int a, int b)
{
    return t == a || t == b;
}
}

int Element::LegacyUpdate(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    Particle &part = parts[i];
    const int t = part.type;
    RandomGenerator &rng = sim->rng;
    const float pressure = sim->pressure[y / CELL][x / CELL];

    // Every neighbour in the 5 x 5 block that matches gets its own draw; a rule that changes the particle
    // itself ends the scan, since the particle no longer is what the rule is about.
    auto scan = [&](auto visit) {
        for (int dx = -2; dx <= 2; dx++)
            for (int dy = -2; dy <= 2; dy++)
            {
                if (!dx && !dy)
                    continue;
                const int nx = x + dx, ny = y + dy;
                if (!Simulation::InField(nx, ny))
                    continue;
                const int r = pmap[ny][nx];
                if (r && !visit(TYP(r), ID(r), nx, ny))
                    return;
            }
    };

    switch (t)
    {
    case PT_WATR:
    case PT_DSTW:
        scan([&](int rt, int, int, int) {
            if (IsAnyOf(rt, PT_FIRE, PT_LAVA) && rng.Chance(1, 10))
            {
                sim->ChangePartType(i, x, y, PT_WTRV);
                return false;
            }
            return true;
        });
        break;
    case PT_SLTW:
        scan([&](int rt, int, int, int) {
            if (IsAnyOf(rt, PT_FIRE, PT_LAVA) && rng.Chance(1, 10))
            {
                sim->ChangePartType(i, x, y, rng.Chance(1, 4) ? PT_SALT : PT_WTRV);
                return false;
            }
            return true;
        });
        break;
    case PT_WTRV:
        scan([&](int rt, int ri, int nx, int ny) {
            if (rt == PT_WATR || rt == PT_DSTW || rt == PT_SLTW)
            {
                if (rng.Chance(1, 1000))
                {
                    sim->ChangePartType(ri, nx, ny, PT_WATR);
                    sim->ChangePartType(i, x, y, PT_WATR);
                    return false;
                }
            }
            else if (IsAnyOf(rt, PT_ICEI, PT_SNOW) && rng.Chance(1, 1000))
            {
                sim->ChangePartType(i, x, y, PT_WATR);
                if (rng.Chance(1, 1000))
                    sim->ChangePartType(ri, nx, ny, PT_WATR);
                return false;
            }
            return true;
        });
        if (part.type == PT_WTRV && pressure > 4.0f)
            sim->ChangePartType(i, x, y, PT_DSTW);
        break;
    case PT_ICEI:
    case PT_SNOW:
        scan([&](int rt, int ri, int nx, int ny) {
            if (!IsAnyOf(rt, PT_WATR, PT_DSTW))
                return true;
            if (rng.Chance(1, 1000))
            {
                // Both become ice: snow that freezes water turns to ice itself.
                sim->ChangePartType(ri, nx, ny, PT_ICEI);
                if (t == PT_SNOW)
                {
                    sim->ChangePartType(i, x, y, PT_ICEI);
                    return false;
                }
            }
            if (t == PT_SNOW && rng.Chance(3, 200))
            {
                sim->ChangePartType(i, x, y, PT_WATR);
                return false;
            }
            return true;
        });
        break;
    case PT_OIL:
        if (pressure < -6.0f)
            sim->ChangePartType(i, x, y, PT_GAS);
        break;
    case PT_GAS:
        if (pressure > 6.0f)
            sim->ChangePartType(i, x, y, PT_OIL);
        break;
    case PT_DESL:
        if (pressure > 12.0f && !sim->ChangePartType(i, x, y, PT_FIRE))
            part.life = rng.Between(120, 169);
        break;
    default:
        break;
    }
    return 0;
}

#include "sim/elements/AreaSensor.h"

namespace AreaSensor
{
void SparkNearbyConductors(Simulation *sim, int i, int x, int y)
{
    for (int rx = -2; rx <= 2; rx++)
        for (int ry = -2; ry <= 2; ry++)
        {
            if (!rx && !ry)
                continue;
            const int r = sim->pmap[y + ry][x + rx];
            if (!r)
                continue;
            if (sim->TypeAtMidpoint(i, ID(r), PT_INSL) == PT_INSL)
                continue;
            const int t = TYP(r);
            Particle &other = sim->parts[ID(r)];
            if (!(sim->elements[t].Properties & PROP_CONDUCTS) || t == PT_WATR || t == PT_SLTW || t == PT_NTCT ||
                t == PT_PTCT || t == PT_INWR || other.life != 0)
                continue;
            other.life = 4;
            other.ctype = t;
            sim->ChangePartType(ID(r), x + rx, y + ry, PT_SPRK);
        }
}

void WriteToAdjacentFilters(Simulation *sim, int x, int y, int value)
{
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
        {
            if (!dx && !dy)
                continue;
            for (int nx = x + dx, ny = y + dy; Simulation::InField(nx, ny); nx += dx, ny += dy)
            {
                const int r = sim->pmap[ny][nx];
                if (TYP(r) != PT_FILT)
                    break;
                sim->parts[ID(r)].ctype = value;
            }
        }
}
}

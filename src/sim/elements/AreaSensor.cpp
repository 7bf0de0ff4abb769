/*
 * Carries a sensor's result into the field by editing particles found through pmap: the discharge
 * turns conductors into PT_SPRK, while the filter writing changes only ctype.
 */
#include "sim/elements/AreaSensor.h"
#include "sim/elements/NeighbourScan.h"

namespace AreaSensor
{
void SparkNearbyConductors(Simulation *sim, int i, int x, int y)
{
    ScanNeighbours(sim->pmap, x, y, 2, [&](int r, int rx, int ry) {
        if (sim->TypeAtMidpoint(i, ID(r), PT_INSL) == PT_INSL)
            return false;
        const int t = TYP(r);
        Particle &other = sim->parts[ID(r)];
        if (!(sim->elements[t].Properties & PROP_CONDUCTS) || t == PT_WATR || t == PT_SLTW || t == PT_NTCT ||
            t == PT_PTCT || t == PT_INWR || other.life != 0)
            return false;
        other.life = 4;
        // t was read before the type change, so ctype keeps which conductor was sparked.
        other.ctype = t;
        sim->ChangePartType(ID(r), x + rx, y + ry, PT_SPRK);
        return false;
    });
}

void WriteToAdjacentFilters(Simulation *sim, int x, int y, int value)
{
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
        {
            if (!dx && !dy)
                continue;
            // Each line ends at its first pixel that is not FILT: with filters at x + 1, x + 2 and
            // x + 4, the first two take the value and the last keeps its own.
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

#pragma once
// What the area sensors (DTEC, TSNS, LSNS, PSNS) share: the discharge into the conductors around them, the
// writing of a measured number into the filter lines next to them, and the square scan of DTEC, TSNS
// and LSNS.
#include "sim/Simulation.h"

namespace AreaSensor
{
// The widest square a sensor watches reaches this far from it; a larger tmp2 is cut back to it.
constexpr int MaxRange = 25;

// Sparks every conductor of the 5 x 5 square around sensor i at (x, y) that rests (life 0), is not one of
// the conductors a sensor cannot reach (WATR, SLTW, NTCT, PTCT, INWR) and has no INSL at the midpoint.
void SparkNearbyConductors(Simulation *sim, int i, int x, int y);

// Sets the ctype of every FILT in the unbroken filter lines that lead away from (x, y) in the eight
// directions.
void WriteToAdjacentFilters(Simulation *sim, int x, int y, int value);

// The scan of DTEC, TSNS and LSNS: discharges what the previous frame detected, then hands every
// particle of the square of radius tmp2 (columns outer, rows inner; the position map first, the photon
// map where that is empty) to `test`, which returns whether it detects. A detection discharges next frame.
template <class Test> void Scan(Simulation *sim, int i, int x, int y, Test test)
{
    Particle &self = sim->parts[i];
    int r = self.tmp2;
    if (r > MaxRange)
    {
        self.tmp2 = MaxRange;
        r = MaxRange;
    }
    if (self.life != 0)
    {
        self.life = 0;
        SparkNearbyConductors(sim, i, x, y);
    }
    // A negative range watches nothing (and -r must not be formed for the most negative one).
    if (r < 0)
        return;
    for (int kx = -r; kx <= r; kx++)
        for (int ky = -r; ky <= r; ky++)
        {
            const int nx = x + kx, ny = y + ky;
            if ((!kx && !ky) || !Simulation::InField(nx, ny))
                continue;
            int entry = sim->pmap[ny][nx];
            if (!entry)
                entry = sim->photons[ny][nx];
            if (!entry)
                continue;
            if (test(TYP(entry), sim->parts[ID(entry)]))
                self.life = 1;
        }
}
}

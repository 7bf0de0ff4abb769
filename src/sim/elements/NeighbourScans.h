#pragma once
// Neighbourhood reads shared by the ray emitters and the force emitters.
#include "sim/Simulation.h"

// Calls f(rx, ry, spark) for every SPRK of life 3 in the position map around (x, y), rx from -1 to 1 as
// the outer loop and ry inside it, the centre skipped: the sparks a ray emitter acts on this frame.
template <class F> void ForEachActingSpark(Simulation *sim, int x, int y, F f)
{
    for (int rx = -1; rx <= 1; rx++)
        for (int ry = -1; ry <= 1; ry++)
        {
            if (!rx && !ry)
                continue;
            const int r = sim->pmap[y + ry][x + rx];
            if (TYP(r) == PT_SPRK && sim->parts[ID(r)].life == 3)
                f(rx, ry, sim->parts[ID(r)]);
        }
}

// The particle a force emitter acts on at (x, y): the position map's, or the photon map's where the
// position map is empty; null when there is none, when `requireAny` is non-zero and its element has none
// of those property bits, or when its element has any of the `rejectAny` bits.
inline Particle *ForceTarget(Simulation *sim, int x, int y, int requireAny, int rejectAny)
{
    int r = sim->pmap[y][x];
    if (!r)
        r = sim->photons[y][x];
    if (!r)
        return nullptr;
    const int props = sim->elements[TYP(r)].Properties;
    if ((requireAny && !(props & requireAny)) || (props & rejectAny))
        return nullptr;
    return &sim->parts[ID(r)];
}

// Adds to a particle's velocity in double precision, storing the sums in single precision.
inline void AddVelocity(Particle &p, double ax, double ay)
{
    p.vx = float(double(p.vx) + ax);
    p.vy = float(double(p.vy) + ay);
}

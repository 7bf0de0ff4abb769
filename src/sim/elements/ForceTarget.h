#pragma once
// What the force emitters (the accelerator and decelerator, FRAY, RPEL) share.
#include "sim/Simulation.h"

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

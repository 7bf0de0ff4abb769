#pragma once
// The scans of the 8-neighbourhood (or a wider square) around a particle that element updates share.
#include "sim/Simulation.h"

// Visits the occupied positions of the particle map within `radius` of (x, y) column by column: dx is
// the outer loop and dy the inner one, both ascending, the centre skipped; the order decides which
// neighbour acts first. visit(pmapValue, dx, dy) returning true ends the scan, which then returns true.
// No bounds test: updates run only for particles at least 4 pixels inside the field.
template <class Visit> bool ScanNeighbours(int pmap[YRES][XRES], int x, int y, int radius, Visit visit)
{
    for (int dx = -radius; dx <= radius; dx++)
        for (int dy = -radius; dy <= radius; dy++)
        {
            if (!dx && !dy)
                continue;
            const int r = pmap[y + dy][x + dx];
            if (r && visit(r, dx, dy))
                return true;
        }
    return false;
}

// Calls f(rx, ry, spark) for every SPRK of life 3 around (x, y), in the order of ScanNeighbours: the
// sparks a ray emitter acts on this frame.
template <class F> void ForEachActingSpark(Simulation *sim, int x, int y, F f)
{
    ScanNeighbours(sim->pmap, x, y, 1, [&](int r, int rx, int ry) {
        if (TYP(r) == PT_SPRK && sim->parts[ID(r)].life == 3)
            f(rx, ry, sim->parts[ID(r)]);
        return false;
    });
}

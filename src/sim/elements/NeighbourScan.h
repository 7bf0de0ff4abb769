#pragma once
#include "sim/SimulationConfig.h"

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

#pragma once
// The burst of a deuterium cell that a neutron or a proton sets off.
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"

// n / 50 (1 to 340) particles of `type` at (x, y), each at `temperature`, stopping early when no slot is
// free; the cell's pressure moves by 6 per planned particle, up for a neutron's burst (pressureSign 1)
// and down for a proton's (-1). Always 0.
inline int DeuteriumBurst(Simulation *sim, int n, int x, int y, float temperature, int type, int pressureSign)
{
    int count = n / 50;
    if (count < 1)
        count = 1;
    else if (count > 340)
        count = 340;
    for (int k = 0; k < count; k++)
    {
        const int p = sim->CreatePart(-3, x, y, type);
        if (p >= 0)
            sim->parts[p].temp = temperature;
        else if (sim->Internals().firstFreeIndex < 0)
            break;
    }
    sim->pressure[y / CELL][x / CELL] += float(pressureSign * count * 6);
    return 0;
}

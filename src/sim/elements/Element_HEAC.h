#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::HeatTransitions (sim/SimulationHeat.cpp)
class Element_HEAC : public Element
{
public:
    Element_HEAC();

    // True when a particle that insulates (HeatConduct 0, or an HSWC whose life is not 10) lies in the
    // particle map on the rasterised line from (x1, y1) to (x2, y2), both ends included. Reads only.
    static bool HeatBlocked(const Simulation *sim, int x1, int y1, int x2, int y2);
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::AttemptMove (sim/SimulationMoveContact.cpp)
class Element_NWHL : public Element
{
public:
    Element_NWHL();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

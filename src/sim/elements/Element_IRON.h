#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::CreateSpark (sim/Simulation.cpp)
class Element_IRON : public Element
{
public:
    Element_IRON();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

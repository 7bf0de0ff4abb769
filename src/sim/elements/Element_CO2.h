#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::PlasmaFusion (sim/SimulationHeat.cpp)
class Element_CO2 : public Element
{
public:
    Element_CO2();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

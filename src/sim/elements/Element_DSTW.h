#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::HeatTransitions (sim/SimulationHeat.cpp)
//   Element::LegacyUpdate (sim/SimulationHeatLegacy.cpp)
class Element_DSTW : public Element
{
public:
    Element_DSTW();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

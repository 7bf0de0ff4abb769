#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::HeatTransitions (sim/SimulationHeat.cpp)
//   Simulation::RefreshPassTables (sim/SimulationHeat.cpp)
//   Element::LegacyUpdate (sim/SimulationHeatLegacy.cpp)
class Element_SNOW : public Element
{
public:
    Element_SNOW();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

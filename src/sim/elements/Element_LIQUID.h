#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   HasCtypeForm (SimulationHeat.cpp)
//   Simulation::HeatTransitions (SimulationHeat.cpp)
//   Simulation::RefreshPassTables (SimulationHeat.cpp)
//   Simulation::UpdateParticle (SimulationUpdate.cpp)
class Element_LIQUID : public Element
{
public:
    Element_LIQUID();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

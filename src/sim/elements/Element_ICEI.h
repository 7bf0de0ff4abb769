#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::HeatTransitions (SimulationHeat.cpp)
//   Simulation::RefreshPassTables (SimulationHeat.cpp)
//   Element::LegacyUpdate (SimulationHeatLegacy.cpp)
class Element_ICEI : public Element
{
public:
    Element_ICEI();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

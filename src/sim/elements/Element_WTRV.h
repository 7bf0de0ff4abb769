#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   CondensesWithPressure (SimulationHeat.cpp)
//   Simulation::HeatTransitions (SimulationHeat.cpp)
//   Element::LegacyUpdate (SimulationHeatLegacy.cpp)
class Element_WTRV : public Element
{
public:
    Element_WTRV();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   BoilsWithPressure (SimulationHeat.cpp)
//   Simulation::HeatTransitions (SimulationHeat.cpp)
//   Element::LegacyUpdate (SimulationHeatLegacy.cpp)
class Element_SLTW : public Element
{
public:
    Element_SLTW();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::CreateSpark (Simulation.cpp)
//   Simulation::ApplyPressureRules (SimulationHeat.cpp)
//   Simulation::HeatTransitions (SimulationHeat.cpp)
//   Simulation::PlasmaFusion (SimulationHeat.cpp)
class Element_BRMT : public Element
{
public:
    Element_BRMT();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

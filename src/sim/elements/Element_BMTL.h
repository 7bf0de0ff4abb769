#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::CreateSpark (sim/Simulation.cpp)
//   Simulation::ApplyPressureRules (sim/SimulationHeat.cpp)
//   Simulation::HeatTransitions (sim/SimulationHeat.cpp)
//   Simulation::AttemptMove (sim/SimulationMoveContact.cpp)
class Element_BMTL : public Element
{
public:
    Element_BMTL();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

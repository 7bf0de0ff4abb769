#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::AttemptMove (sim/SimulationMoveContact.cpp)
//   Simulation::ApplyForces (sim/SimulationTurnMotion.cpp)
class Element_ANAR : public Element
{
public:
    Element_ANAR();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

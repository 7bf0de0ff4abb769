#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::AttemptMove (sim/SimulationMoveContact.cpp)
class Element_BCOL : public Element
{
public:
    Element_BCOL();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
};

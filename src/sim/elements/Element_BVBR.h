#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::HeatTransitions (SimulationHeat.cpp)
//   Simulation::AttemptMove (SimulationMoveContact.cpp)
class Element_BVBR : public Element
{
public:
    Element_BVBR();
};

#pragma once
#include "sim/Element.h"

// Special-cased outside this file by:
//   Simulation::HeatTransitions (SimulationHeat.cpp)
//   Simulation::AttemptMove (SimulationMoveContact.cpp)
class Element_BVBR : public Element
{
public:
    Element_BVBR();
};

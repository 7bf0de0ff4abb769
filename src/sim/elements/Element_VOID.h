#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::AttemptMove (SimulationMoveContact.cpp)
//   Simulation::EvaluateMoveInField (SimulationMoveRules.cpp)
class Element_VOID : public Element
{
public:
    Element_VOID();
};

#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::AttemptMove (sim/SimulationMoveContact.cpp)
//   Simulation::EvaluateMoveInField (sim/SimulationMoveRules.cpp)
class Element_CNCT : public Element
{
public:
    Element_CNCT();
};

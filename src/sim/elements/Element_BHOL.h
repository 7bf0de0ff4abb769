#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::AttemptMove (sim/SimulationMoveContact.cpp)
class Element_BHOL : public Element
{
public:
    Element_BHOL();
};

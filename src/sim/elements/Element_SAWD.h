#pragma once
#include "sim/Element.h"

// Special-cased outside this file by:
//   Simulation::AttemptMove (SimulationMoveContact.cpp)
class Element_SAWD : public Element
{
public:
    Element_SAWD();
};

#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::PassThrough (SimulationMoveContact.cpp)
class Element_BIZRS : public Element
{
public:
    Element_BIZRS();
};

#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::TypeAtMidpoint (sim/Simulation.cpp)
class Element_INSL : public Element
{
public:
    Element_INSL();
};

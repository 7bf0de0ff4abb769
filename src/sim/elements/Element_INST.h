#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::CreateSpark (sim/Simulation.cpp)
class Element_INST : public Element
{
public:
    Element_INST();
};

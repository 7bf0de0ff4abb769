#pragma once
#include "sim/Element.h"

// Special-cased outside this file by:
//   Simulation::CreateSpark (Simulation.cpp)
class Element_INST : public Element
{
public:
    Element_INST();
};

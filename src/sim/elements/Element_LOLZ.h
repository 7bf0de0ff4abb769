#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::BeginFrame (sim/SimulationStep.cpp)
class Element_LOLZ : public Element
{
public:
    Element_LOLZ();
};

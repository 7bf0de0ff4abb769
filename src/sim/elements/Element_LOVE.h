#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::BeginFrame (SimulationStep.cpp)
class Element_LOVE : public Element
{
public:
    Element_LOVE();
};

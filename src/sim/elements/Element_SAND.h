#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::HeatTransitions (sim/SimulationHeat.cpp)
class Element_SAND : public Element
{
public:
    Element_SAND();
};

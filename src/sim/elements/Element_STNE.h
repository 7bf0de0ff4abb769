#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::HeatTransitions (sim/SimulationHeat.cpp)
class Element_STNE : public Element
{
public:
    Element_STNE();
};

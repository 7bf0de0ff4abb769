#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   ApplyLavaRule (SimulationHeat.cpp)
//   Simulation::HeatTransitions (SimulationHeat.cpp)
class Element_THRM : public Element
{
public:
    Element_THRM();
};

#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   ApplyLavaRule (sim/SimulationHeat.cpp)
//   Simulation::HeatTransitions (sim/SimulationHeat.cpp)
class Element_THRM : public Element
{
public:
    Element_THRM();
};

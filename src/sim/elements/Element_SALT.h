#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::HeatTransitions (SimulationHeat.cpp)
//   Element::LegacyUpdate (SimulationHeatLegacy.cpp)
class Element_SALT : public Element
{
public:
    Element_SALT();
};

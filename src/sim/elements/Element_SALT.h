#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::HeatTransitions (sim/SimulationHeat.cpp)
//   Element::LegacyUpdate (sim/SimulationHeatLegacy.cpp)
class Element_SALT : public Element
{
public:
    Element_SALT();
};

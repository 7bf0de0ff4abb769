#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::CreateSpark (sim/Simulation.cpp)
//   Simulation::PlasmaFusion (sim/SimulationHeat.cpp)
class Element_NBLE : public Element
{
public:
    Element_NBLE();
};

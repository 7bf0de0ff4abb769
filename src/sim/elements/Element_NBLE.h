#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::CreateSpark (Simulation.cpp)
//   Simulation::PlasmaFusion (SimulationHeat.cpp)
class Element_NBLE : public Element
{
public:
    Element_NBLE();
};

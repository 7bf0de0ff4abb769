#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::CreateSpark (sim/Simulation.cpp)
//   WallRemoves (sim/SimulationUpdate.cpp)
class Element_METL : public Element
{
public:
    Element_METL();
};

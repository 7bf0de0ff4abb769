#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::CreateSpark (Simulation.cpp)
//   WallRemoves (SimulationUpdate.cpp)
class Element_METL : public Element
{
public:
    Element_METL();
};

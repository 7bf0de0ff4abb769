#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::CreatePart (Simulation.cpp)
//   Simulation::LoadFromSave (SimulationSave.cpp)
class Element_DUST : public Element
{
public:
    Element_DUST();
};

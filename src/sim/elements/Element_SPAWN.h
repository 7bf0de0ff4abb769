#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::ChangePartType (Simulation.cpp)
//   Simulation::CreatePart (Simulation.cpp)
//   Simulation::ReleaseTypeRecords (Simulation.cpp)
//   Simulation::LoadFromSave (SimulationSave.cpp)
class Element_SPAWN : public Element
{
public:
    Element_SPAWN();
};

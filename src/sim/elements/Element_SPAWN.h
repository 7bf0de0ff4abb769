#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::ChangePartType (sim/Simulation.cpp)
//   Simulation::CreatePart (sim/Simulation.cpp)
//   Simulation::ReleaseTypeRecords (sim/Simulation.cpp)
//   Simulation::LoadFromSave (sim/SimulationSave.cpp)
class Element_SPAWN : public Element
{
public:
    Element_SPAWN();
};

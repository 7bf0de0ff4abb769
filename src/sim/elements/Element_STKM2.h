#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::ChangePartType (Simulation.cpp)
//   Simulation::CreatePart (Simulation.cpp)
//   Simulation::CreatureRefused (Simulation.cpp)
//   Simulation::ReleaseTypeRecords (Simulation.cpp)
//   Simulation::RefreshPassTables (SimulationHeat.cpp)
//   Simulation::LoadFromSave (SimulationSave.cpp)
//   Simulation::BeginFrame (SimulationStep.cpp)
//   IsCreature (SimulationTurnMotion.cpp)
//   Simulation::UpdateMotion (SimulationTurnMotion.cpp)
//   IsCreature (SimulationUpdate.cpp)
class Element_STKM2 : public Element
{
public:
    Element_STKM2();

    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

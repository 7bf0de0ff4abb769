#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::ChangePartType (Simulation.cpp)
//   Simulation::CreatePart (Simulation.cpp)
//   Simulation::CreatureRefused (Simulation.cpp)
//   Simulation::HoldsFighterRecord (Simulation.cpp)
//   Simulation::ReleaseTypeRecords (Simulation.cpp)
//   Simulation::RefreshPassTables (SimulationHeat.cpp)
//   Simulation::LoadFromSave (SimulationSave.cpp)
//   Simulation::RebuildParticleMaps (SimulationStep.cpp)
//   IsCreature (SimulationTurnMotion.cpp)
//   IsCreature (SimulationUpdate.cpp)
class Element_FIGH : public Element
{
public:
    Element_FIGH();

    // Steers the fighter towards the nearer player figure, then runs the figure like a player's.
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

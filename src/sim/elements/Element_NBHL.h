#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::ChangePartType (sim/Simulation.cpp)
//   Simulation::CreatePart (sim/Simulation.cpp)
//   Simulation::KillPart (sim/Simulation.cpp)
//   Simulation::AttemptMove (sim/SimulationMoveContact.cpp)
//   Simulation::LoadFromSave (sim/SimulationSave.cpp)
//   Simulation::RestoreSnapshot (sim/SimulationSave.cpp)
//   Simulation::DetectStacking (sim/SimulationStep.cpp)
//   Simulation::UpdateParticle (sim/SimulationUpdate.cpp)
class Element_NBHL : public Element
{
public:
    Element_NBHL();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
};

#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::ChangePartType (Simulation.cpp)
//   Simulation::CreatePart (Simulation.cpp)
//   Simulation::KillPart (Simulation.cpp)
//   Simulation::AttemptMove (SimulationMoveContact.cpp)
//   Simulation::LoadFromSave (SimulationSave.cpp)
//   Simulation::RestoreSnapshot (SimulationSave.cpp)
//   Simulation::DetectStacking (SimulationStep.cpp)
//   Simulation::UpdateParticle (SimulationUpdate.cpp)
class Element_NBHL : public Element
{
public:
    Element_NBHL();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
};

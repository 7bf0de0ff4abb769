#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   binding::SecondFigureLeavesKey (game/controller/GameControllerKeys.cpp)
//   GameModel::BuildMenus (game/model/GameModel.cpp)
//   Renderer::DrawStickman (rendering/RendererParticles.cpp)
//   Renderer::ParticleShown (rendering/RendererParticles.cpp)
//   Simulation::ChangePartType (sim/Simulation.cpp)
//   Simulation::CreatePart (sim/Simulation.cpp)
//   Simulation::CreatureRefused (sim/Simulation.cpp)
//   Simulation::ReleaseTypeRecords (sim/Simulation.cpp)
//   Simulation::RefreshPassTables (sim/SimulationHeat.cpp)
//   Simulation::LoadFromSave (sim/SimulationSave.cpp)
//   Simulation::BeginFrame (sim/SimulationStep.cpp)
//   IsCreature (sim/SimulationTurnMotion.cpp)
//   Simulation::UpdateMotion (sim/SimulationTurnMotion.cpp)
//   IsCreature (sim/SimulationUpdate.cpp)
class Element_STKM2 : public Element
{
public:
    Element_STKM2();

    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

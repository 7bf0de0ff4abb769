#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   GameModel::BuildMenus (game/model/GameModel.cpp)
//   Renderer::DrawStickman (rendering/RendererParticles.cpp)
//   Renderer::ParticleShown (rendering/RendererParticles.cpp)
//   Renderer::RenderParticles (rendering/RendererParticles.cpp)
//   Simulation::ChangePartType (sim/Simulation.cpp)
//   Simulation::CreatePart (sim/Simulation.cpp)
//   Simulation::CreatureRefused (sim/Simulation.cpp)
//   Simulation::HoldsFighterRecord (sim/Simulation.cpp)
//   Simulation::ReleaseTypeRecords (sim/Simulation.cpp)
//   Simulation::RefreshPassTables (sim/SimulationHeat.cpp)
//   Simulation::LoadFromSave (sim/SimulationSave.cpp)
//   Simulation::RebuildParticleMaps (sim/SimulationStep.cpp)
//   IsCreature (sim/SimulationTurnMotion.cpp)
//   IsCreature (sim/SimulationUpdate.cpp)
class Element_FIGH : public Element
{
public:
    Element_FIGH();

    // Steers the fighter towards the nearer player figure, then runs the figure like a player's.
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

#pragma once
#include "sim/Element.h"
#include "sim/Stickman.h"

// Named outside this file by:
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
class Element_STKM : public Element
{
public:
    Element_STKM();

    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    // Shared by STKM, STKM2 and FIGH: the renderer draws the figure itself from its record.
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);

    // One turn of a figure whose head is particle i at pixel (x, y): controls, health, walking, jumping,
    // flying, picking up and shooting. 1 when the head was removed during the turn, otherwise 0.
    static int RunStickman(Stickman *playerp, Simulation *sim, int i, int x, int y);
    // Which elements a figure can carry: falling, liquid, gas and energy elements, LOLZ and LOVE (not
    // PLSM while it wears rocket boots); LIGH and TESC both give LIGH. Anything else leaves it as it was.
    static void SetElement(Simulation *sim, Stickman *playerp, int t);
    // The figure i touching the particle at (x, y): heat and deadly elements hurt it, portals take it in,
    // holes and voids swallow it.
    static void TouchParticle(Simulation *sim, Stickman *playerp, int i, int x, int y);

    // Places the leg points of a creature around its particle's pixel and clears its motion and controls.
    // element, spawned, rocketBoots and spawnIndex are left alone.
    static void InitLegs(const Simulation *sim, Stickman *playerp, int i);
};

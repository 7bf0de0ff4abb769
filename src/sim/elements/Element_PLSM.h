#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   DrawsAsCtype (rendering/RendererParticles.cpp)
//   HasCtypeForm (sim/SimulationHeat.cpp)
//   Simulation::HeatTransitions (sim/SimulationHeat.cpp)
//   Simulation::PlasmaFusion (sim/SimulationHeat.cpp)
//   Simulation::RefreshPassTables (sim/SimulationHeat.cpp)
//   Simulation::RebuildParticleMaps (sim/SimulationStep.cpp)
//   Simulation::ScanSlots (sim/SimulationStep.cpp)
//   Simulation::UpdateParticle (sim/SimulationUpdate.cpp)
class Element_PLSM : public Element
{
public:
    Element_PLSM();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

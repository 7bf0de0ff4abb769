#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   HasCtypeForm (SimulationHeat.cpp)
//   Simulation::HeatTransitions (SimulationHeat.cpp)
//   Simulation::PlasmaFusion (SimulationHeat.cpp)
//   Simulation::RefreshPassTables (SimulationHeat.cpp)
//   Simulation::RebuildParticleMaps (SimulationStep.cpp)
//   Simulation::ScanSlots (SimulationStep.cpp)
//   Simulation::UpdateParticle (SimulationUpdate.cpp)
class Element_PLSM : public Element
{
public:
    Element_PLSM();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

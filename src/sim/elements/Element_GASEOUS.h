#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   DrawsAsCtype (rendering/RendererParticles.cpp)
//   HasCtypeForm (sim/SimulationHeat.cpp)
//   Simulation::HeatTransitions (sim/SimulationHeat.cpp)
//   Simulation::RefreshPassTables (sim/SimulationHeat.cpp)
//   Simulation::UpdateParticle (sim/SimulationUpdate.cpp)
class Element_GASEOUS : public Element
{
public:
    Element_GASEOUS();
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   HasCtypeForm (SimulationHeat.cpp)
//   Simulation::HeatTransitions (SimulationHeat.cpp)
//   Simulation::RefreshPassTables (SimulationHeat.cpp)
//   Simulation::UpdateParticle (SimulationUpdate.cpp)
class Element_GASEOUS : public Element
{
public:
    Element_GASEOUS();
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

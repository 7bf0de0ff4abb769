#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::DrawOntoOccupant (Simulation.cpp)
//   Simulation::SimulateLife (SimulationLife.cpp)
//   Simulation::BeginFrame (SimulationStep.cpp)
//   Simulation::UpdateParticle (SimulationUpdate.cpp)
class Element_LIFE : public Element
{
public:
    Element_LIFE();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);

    // Colours a cell by its rule (ctype) and, for the rules with several states, by its state (tmp).
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

#pragma once
#include "sim/Element.h"

// GPMP: the gravity pump. Powered as PUMP; while on, it sets the gravity mass of its cell from its
// temperature.
// Named outside this file by:
//   Simulation::PassThrough (sim/SimulationMoveContact.cpp)
//   Simulation::EvaluateMoveInField (sim/SimulationMoveRules.cpp)
//   Tool_Cool::Apply (sim/tools/Tool_Cool.cpp)
//   Tool_Heat::Apply (sim/tools/Tool_Heat.cpp)
class Element_GPMP : public Element
{
public:
    Element_GPMP();
    // Always 0.
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    // Greener and bluer the more it is on; never cached.
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

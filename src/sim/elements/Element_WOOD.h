/*
 * Declares the wood element. Its hooks are static and work on the particle alone: heat history is
 * kept in the particle's tmp, not in this class, so one Element describes all wood.
 */
#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::AttemptMove (sim/SimulationMoveContact.cpp)
//   Simulation::RestingMotion (sim/SimulationTurnMotion.cpp)
//   Simulation::SpreadAndSettle (sim/SimulationTurnMotion.cpp)
//   Simulation::UpdateMotion (sim/SimulationTurnMotion.cpp)
class Element_WOOD : public Element
{
public:
    Element_WOOD();

    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

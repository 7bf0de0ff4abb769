/*
 * Declares the gold element. Both callbacks are static and get their state as arguments, so the
 * constructor can store their addresses in the Element base without an object to call them on.
 */
#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   DrawsOnOneThread (rendering/RendererParticles.cpp)
//   Simulation::EvaluateMoveInField (sim/SimulationMoveRules.cpp)
class Element_GOLD : public Element
{
public:
    Element_GOLD();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

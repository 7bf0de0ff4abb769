#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::EvaluateMoveInField (sim/SimulationMoveRules.cpp)
class Element_SWCH : public Element
{
public:
    Element_SWCH();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
    // Whether (x, y) holds an active ray: a BRAY whose tmp is 2.
    static bool IsActiveBray(const Particle *parts, const int pmap[YRES][XRES], int x, int y);
};

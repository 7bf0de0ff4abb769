/*
 * Declares the graviton element. Create prepares a new particle and Update then writes its
 * gravity; they share no state beyond the particle and the simulation passed in, so the functions
 * can be static.
 */
#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::PlasmaFusion (sim/SimulationHeat.cpp)
//   Simulation::PassThrough (sim/SimulationMoveContact.cpp)
class Element_GRVT : public Element
{
public:
    Element_GRVT();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

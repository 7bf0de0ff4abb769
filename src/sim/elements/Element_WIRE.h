/*
 * Declares the wire element with its update and graphics hooks as public static functions, so they
 * can be stored in Element's function pointers and named from elsewhere without an instance.
 */
#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Tables (save/GameSaveLegacy.cpp)
//   Simulation::CreateSpark (sim/Simulation.cpp)
//   Simulation::BeginFrame (sim/SimulationStep.cpp)
class Element_WIRE : public Element
{
public:
    Element_WIRE();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

/*
 * Declares the electron element and the callbacks its constructor installs.
 */
#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   ExchangesHeat (sim/SimulationHeat.cpp)
//   HeatExceptionTable::HeatExceptionTable (sim/SimulationHeat.cpp)
//   Simulation::PlasmaFusion (sim/SimulationHeat.cpp)
//   Simulation::AttemptMove (sim/SimulationMoveContact.cpp)
//   Simulation::PassThrough (sim/SimulationMoveContact.cpp)
class Element_ELEC : public Element
{
public:
    Element_ELEC();
    // The callbacks are static so that their addresses fit the plain function pointers held by
    // Element; the particle is therefore passed in by index.
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
    // Returns 1 once the electron has been used up, and 0 if it is still there after the whole
    // scan.
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

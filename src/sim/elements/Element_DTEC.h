/*
 * Senses nearby particles by type; the static callbacks work on the particle at index i and keep
 * no state in the class.
 */
#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::DrawOntoOccupant (sim/Simulation.cpp)
class Element_DTEC : public Element
{
public:
    Element_DTEC();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
};

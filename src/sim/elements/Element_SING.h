/*
 * The singularity: a constructor for its settings, the starting life and the update.
 */
#pragma once
#include "sim/Element.h"

class Element_SING : public Element
{
public:
    Element_SING();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
};

/*
 * The rime element: a constructor for its settings and its per-particle update.
 */
#pragma once
#include "sim/Element.h"

class Element_RIME : public Element
{
public:
    Element_RIME();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

/*
 * The second shield level: a constructor for its settings and its own update.
 */
#pragma once
#include "sim/Element.h"

class Element_SHLD2 : public Element
{
public:
    Element_SHLD2();
    // Always 0.
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

/*
 * Declares the yeast element, with a static update hook run per particle.
 */
#pragma once
#include "sim/Element.h"

class Element_YEST : public Element
{
public:
    Element_YEST();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

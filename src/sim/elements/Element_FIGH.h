#pragma once
#include "sim/Element.h"

class Element_FIGH : public Element
{
public:
    Element_FIGH();

    // Steers the fighter towards the nearer player figure, then runs the figure like a player's.
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

#pragma once
#include "sim/Element.h"

class Element_BRMT : public Element
{
public:
    Element_BRMT();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

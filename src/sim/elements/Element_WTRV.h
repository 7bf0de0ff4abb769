#pragma once
#include "sim/Element.h"

class Element_WTRV : public Element
{
public:
    Element_WTRV();
    static int update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

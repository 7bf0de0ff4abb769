#pragma once
#include "sim/Element.h"

class Element_NBHL : public Element
{
public:
    Element_NBHL();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
};

/*
 * Declares the FRAY element and the static Update hook that its constructor installs.
 */
#pragma once
#include "sim/Element.h"

class Element_FRAY : public Element
{
public:
    Element_FRAY();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

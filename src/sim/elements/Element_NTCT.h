#pragma once
#include "sim/Element.h"

class Element_NTCT : public Element
{
public:
    Element_NTCT();
    // Semiconductor cooling toward room temperature; also run on sparks that carry NTCT or PTCT.
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

#pragma once
#include "sim/Element.h"

class Element_ISOZ : public Element
{
public:
    Element_ISOZ();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    // Shared by the liquid and its solid form: under negative pressure the particle may become a photon.
    static int Decay(Simulation *sim, int i, int x, int y);
};

#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   ApplyCreationDefaults (save/GameSaveLegacy.cpp)
class Element_FUSE : public Element
{
public:
    Element_FUSE();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
    // A burnt-out fuse or fuse powder becomes plasma of life 50 in its own slot; 1.
    static int BurnOut(Simulation *sim, int i, int x, int y);
    // A plasma of life 50 thrown at a random neighbouring position, where one can go.
    static void SpitPlasma(Simulation *sim, int x, int y);
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

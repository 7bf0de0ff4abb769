#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   ConvertLegacyParticle (save/GameSaveLegacy.cpp)
class Element_URAN : public Element
{
public:
    Element_URAN();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    // The fissile decay shared by URAN and PLUT (and their molten or vaporised forms): a gamma ray now and
    // then from the budget in tmp, and waste with a fresh budget once it is spent.
    static int Decay(Simulation *sim, int i, int x, int y, int ownType, int budget, float gammaTemp);
};

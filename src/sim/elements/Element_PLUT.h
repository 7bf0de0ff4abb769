/*
 * Declares an element with its own creation and update hooks; creation seeds the state that the
 * update hands to a shared decay routine.
 */
#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   ConvertLegacyParticle (save/GameSaveLegacy.cpp)
class Element_PLUT : public Element
{
public:
    Element_PLUT();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

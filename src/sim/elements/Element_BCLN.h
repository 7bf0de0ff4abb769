#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   ConvertLegacyParticle (save/GameSaveLegacy.cpp)
//   Tables (save/GameSaveLegacy.cpp)
//   IsCloner (sim/SimulationMoveContact.cpp)
class Element_BCLN : public Element
{
public:
    Element_BCLN();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

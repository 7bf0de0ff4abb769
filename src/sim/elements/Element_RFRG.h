#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   GameView::SampleText (game/view/GameViewDraw.cpp)
class Element_RFRG : public Element
{
public:
    Element_RFRG();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

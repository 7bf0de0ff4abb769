#pragma once
#include "sim/Element.h"

class Element_PLNT : public Element
{
public:
    Element_PLNT();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    // Keeps the highest temperature above 350 K the particle has had (the tint of a heated plant).
    static void RememberHeat(Particle &part);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

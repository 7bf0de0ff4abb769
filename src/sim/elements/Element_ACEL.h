#pragma once
#include "sim/Element.h"

class Element_ACEL : public Element
{
public:
    Element_ACEL();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);

    // The velocity factor for a strength (life).
    static float Factor(int life);
    // Multiplies the velocity of the movable particles left, above, below and right of (x, y) by the factor;
    // the emitter's tmp says whether one was there. Shared with the decelerator.
    static void ScaleNeighbours(Simulation *sim, int i, int x, int y, float factor);
};

/*
 * Declares the brick element and the drawing function that gives marked particles their glow.
 */
#pragma once
#include "sim/Element.h"

class Element_BRCK : public Element
{
public:
    Element_BRCK();

    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

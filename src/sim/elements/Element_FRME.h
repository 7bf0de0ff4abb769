/*
 * Declares the FRME element and its static Graphics hook, which the constructor installs and which
 * answers through its pointer arguments.
 */
#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::DrawOntoOccupant (sim/Simulation.cpp)
class Element_FRME : public Element
{
public:
    Element_FRME();
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

#pragma once
#include <array>
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::HeatTransitions (sim/SimulationHeat.cpp)
class Element_CFLM : public Element
{
public:
    Element_CFLM();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
    // The cold-flame colours: 200 entries of red, green, blue.
    static const std::array<unsigned char, 600> &ColourTable();
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

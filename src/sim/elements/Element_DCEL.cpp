/*
 * Changes the speed of nearby particles by a factor taken from its own life. Update turns life
 * into that factor and leaves the neighbour work to Element_ACEL::ScaleNeighbours; drawing is
 * handed to Element_ACEL::Graphics as well.
 */
#include "sim/elements/Element_DCEL.h"
#include <algorithm>
#include "sim/Simulation.h"
#include "sim/elements/Element_ACEL.h"

Element_DCEL::Element_DCEL()
{
    Identifier = "DEFAULT_PT_DCEL";
    Name = "DCEL";
    Colour = 0x99CC00;
    MenuVisible = 1;
    MenuSection = SC_FORCE;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Decelerator, slows down nearby elements.";

    Element::Update = &Element_DCEL::Update;
    Element::Graphics = &Element_DCEL::Graphics;
}

// Returning by value as Element keeps the base part alone, so whatever the constructor sets has to
// live in a field of Element.
Element MakeElement_DCEL()
{
    return Element_DCEL();
}

float Element_DCEL::Factor(int life)
{
    if (life == 0)
        return 0.90909088f; // 1 / 1.1 in single precision
    if (life > 100)
        return 0.0f;
    // Life is a percentage of speed removed: 30 gives 0.7 and 100 gives 0. A negative life counts
    // as 0 here and gives 1.0, no slowing, unlike a life of exactly 0.
    return 1.0f - float(std::max(life, 0)) * 0.01f;
}

int Element_DCEL::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    Element_ACEL::ScaleNeighbours(sim, i, x, y, Factor(parts[i].life));
    return 0;
}

int Element_DCEL::Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                           int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    return Element_ACEL::Graphics(gc, cpart, nx, ny, pixelMode, colA, colR, colG, colB, fireA, fireR, fireG, fireB);
}

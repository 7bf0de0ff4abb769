#pragma once
#include "sim/Element.h"

class Element_NEUT : public Element
{
public:
    Element_NEUT();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static int Graphics(Renderer *ren, Particle *cpart, int nx, int ny, int *pixelMode, int *colA, int *colR, int *colG,
                        int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
    // The burst of a deuterium explosion: n / 50 particles of the type (1 to 340) at (x, y) at the
    // temperature, and pressure for each of them; always 0.
    static int DeuteriumExplosion(Simulation *sim, int n, int x, int y, float temperature, int type);
};

#pragma once
#include "sim/Element.h"

class Element_PROT : public Element
{
public:
    Element_PROT();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static int Graphics(Renderer *ren, Particle *cpart, int nx, int ny, int *pixelMode, int *colA, int *colR, int *colG,
                        int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
    // The deuterium burst: n / 50 (1 to 340) particles of `type` at (x, y), each at `temperature`, and the
    // pressure of that cell lowered by 6 per planned particle; stops early when no slot is free. Always 0.
    static int ReleaseBurst(Simulation *sim, int n, int x, int y, float temperature, int type);
};

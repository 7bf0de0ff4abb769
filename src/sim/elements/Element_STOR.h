#pragma once
#include "sim/Element.h"

// STOR: takes in one particle from the 5 x 5 square around it and lets it out again when a PSCN spark
// reaches it. The stored particle lives in its own fields: tmp its type (0 empty), temp its temperature,
// tmp2 its life, pavg0 its tmp and pavg1 its ctype (as floats); ctype filters what is taken (0: anything),
// life counts down the rest after a release.
// Named outside this file by:
//   Tables (save/GameSaveLegacy.cpp)
//   Simulation::DrawOntoOccupant (sim/Simulation.cpp)
class Element_STOR : public Element
{
public:
    Element_STOR();
    // Always 0.
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    // Glows while full; never cached.
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
    // Lets the stored particle out into the first of the nine pixels around (x, y) that takes it (rows
    // below first, the middle column first): only temp, life, tmp and ctype come from the store, the rest
    // stay as creation set them; the store is emptied and rests 10 frames. When none takes it, it stays.
    static void Release(Simulation *sim, Particle &stor, int x, int y);
};

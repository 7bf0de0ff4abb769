#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   ConvertLegacyParticle (save/GameSaveLegacy.cpp)
class Element_FIRW : public Element
{
public:
    Element_FIRW();
    // Entry k (limited to 0..199) of the firework colour table as 0xRRGGBB.
    static unsigned TableColour(int entry);
    // The gravity a rocket at (x, y) launches against, never of zero length: a random direction where
    // gravity is (nearly) absent.
    static void GravityDirection(Simulation *sim, int x, int y, float strength, float &gx, float &gy);
    // Up to 40 embers of one colour thrown from rocket i, a pressure kick, and the rocket removed; 1.
    static int Burst(Simulation *sim, int i, int x, int y, unsigned colour);
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

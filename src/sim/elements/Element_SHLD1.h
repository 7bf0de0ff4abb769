#pragma once
#include "sim/Element.h"

// Shields, level 1 to 4 (SHLD1..SHLD4): sparked, they grow new SHLD1 around the spark and may rise a
// level; life is a refractory count (set to 7 on every rise, counted down by the particle loop).
class Element_SHLD1 : public Element
{
public:
    Element_SHLD1();
    // Always 0.
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);

    // New SHLD1 in every empty pixel of the 3 x 3 square around a spark at (sx, sy), column by column; with
    // refractory they start with life 7, so they ignore sparks for 7 frames.
    static void GrowAroundSpark(Simulation *sim, int sx, int sy, bool refractory);
    // The shield i at (x, y) becomes `level` with life 7; false when that removed it (a disabled level).
    static bool LevelUp(Simulation *sim, int i, int x, int y, int level);
    // The turn of the two highest levels, which differ only in what they pull up, what a spark may raise
    // them to (0: nothing) and how rarely they grow into empty space.
    static void UpperLevelTurn(Simulation *sim, int i, int x, int y, int pulledUp, int sparkLevelChance,
                               int sparkLevelOutOf, int growOutOf);
};

#pragma once
#include "sim/Element.h"

// Trail heads: a head moves one pixel per frame, steers round what lies ahead and leaves a fading trail
// of segments behind it. Everything lives in the particle's fields; tmp holds these bits.
// Named outside this file by:
//   GameSave::ReadLegacyFormat (save/GameSaveLegacy.cpp)
//   Simulation::EvaluateMoveInField (sim/SimulationMoveRules.cpp)
class Element_TRON : public Element
{
public:
    static constexpr int Head = 0x1;
    static constexpr int NoGrowth = 0x2;
    static constexpr int Wait = 0x4;
    static constexpr int NoFade = 0x8;
    static constexpr int Crashed = 0x10;
    static constexpr int DirectionShift = 5; // 2 bits: 0 left, 1 up, 2 right, 3 down
    static constexpr int HueShift = 11;      // 5 bits into the colour table
    static constexpr int Steady = 0x10000;
    // What a new head takes over from its predecessor, and what a head keeps when it becomes a segment.
    static constexpr int InheritedByHead = 0x1F80A;
    static constexpr int KeptBySegment = 0xF818;

    Element_TRON();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);

    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);

    // The free room ahead of (x, y) in a direction, looking at most L pixels ahead: the free run plus, for
    // each pixel of it, the free room to both sides, narrowing towards the end of the run.
    static int MeasureRoom(Simulation *sim, int x, int y, int direction, int i, int L);
    // Whether a head may count the pixel holding map value r as free when it would get there in t frames.
    static bool CanMove(const Simulation *sim, int r, int t);
    // Moves head i at (x, y) one pixel in the direction; 1 when the new head was made, -1 when it crashed.
    static int NewHead(Simulation *sim, int x, int y, int i, int direction);
    // The 32 hues of the trails; built once for the whole process.
    static void BuildColourTable();
};

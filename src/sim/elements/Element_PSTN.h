#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::DrawOntoOccupant (sim/Simulation.cpp)
class Element_PSTN : public Element
{
public:
    Element_PSTN();

    // What one scan along a column found: each entry a particle index, or -1 for an empty cell, in order
    // from the start cell. Every column move scans into a list of its own, so nothing is shared between
    // pistons, calls or simulations.
    struct ScanList
    {
        static constexpr int Capacity = 611;
        int entries[Capacity];
        int size = 0;
    };
    struct ScanResult
    {
        int particles, free;
    };

    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);

    static ScanResult ScanPushable(Simulation *sim, int x, int y, int dx, int dy, int maxSize, int amount, bool retract,
                                   int blockType, ScanList &list);
    static ScanResult ScanPushableIfAny(Simulation *sim, int x, int y, int dx, int dy, int maxSize, int amount,
                                        bool retract, int blockType, ScanList &list);
    // Moves one column (nested) or the head of a retracting arm with its frame (not nested); the distance
    // moved.
    static int MoveParticles(Simulation *sim, int x, int y, int dx, int dy, int maxSize, int amount, bool retract,
                             int blockType, bool sticky, bool nested);

private:
    static int PushColumn(Simulation *sim, int x, int y, int dx, int dy, int maxSize, int amount, int blockType);
    static int PullColumn(Simulation *sim, int x, int y, int dx, int dy, int maxSize, int amount, int blockType,
                          bool sticky);
    static int MoveFrame(Simulation *sim, int x, int y, int dx, int dy, int maxSize, int amount, bool retract,
                         int blockType);
    static void RemoveArm(Simulation *sim, int x, int y, int dx, int dy, int n);
};

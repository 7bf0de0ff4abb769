/*
 * Copies the line of particles ahead of it when a spark acts and its life is 0; tmp sets the
 * length, tmp2 the gap.
 */
#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   GameView::SampleText (game/view/GameViewDraw.cpp)
//   Simulation::DrawOntoOccupant (sim/Simulation.cpp)
//   Simulation::LoadFromSave (sim/SimulationSave.cpp)
class Element_DRAY : public Element
{
public:
    Element_DRAY();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static bool InBounds(int x, int y) { return x >= 0 && x < XRES && y >= 0 && y < YRES; }

private:
    // The step (dx, dy) points away from the spark. With replace set, occupants of the target
    // cells are killed first.
    static void Duplicate(Simulation *sim, int i, int x, int y, int dx, int dy, bool replace);
};

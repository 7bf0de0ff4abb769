#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::AttemptMove (sim/SimulationMoveContact.cpp)
//   Simulation::EvaluateMoveInField (sim/SimulationMoveRules.cpp)
class Element_PVOD : public Element
{
public:
    Element_PVOD();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
    // The switching shared by the powered devices of one kind (life 10 on, 9..1 switching off, 0 off):
    // counts a switching-off life down, then lets PSCN and NSCN sparks of life 1..3 in the 5 x 5 square
    // switch it and neighbours of the same kind pass being switched on or off along.
    static void SwitchByNeighbours(Particle &self, int kind, int x, int y, const Particle *parts,
                                   int pmap[YRES][XRES]);
};

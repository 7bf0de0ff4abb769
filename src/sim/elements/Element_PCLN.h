#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   ConvertLegacyParticle (save/GameSaveLegacy.cpp)
//   Tables (save/GameSaveLegacy.cpp)
//   Simulation::DrawOntoOccupant (sim/Simulation.cpp)
//   IsCloner (sim/SimulationMoveContact.cpp)
class Element_PCLN : public Element
{
public:
    Element_PCLN();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);

    // What a powered clone that is on makes in one frame (shared with PBCN): light as eight photons
    // leaving in the eight directions, LIFE as a full 3 x 3 block, anything else as one particle.
    static void Emit(Simulation *sim, int i, int x, int y);
};

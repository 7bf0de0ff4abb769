#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   ConvertLegacyParticle (save/GameSaveLegacy.cpp)
//   Air::UpdateBlockingMaps (sim/Air.cpp)
//   ExchangesHeat (sim/SimulationHeat.cpp)
//   HeatExceptionTable::HeatExceptionTable (sim/SimulationHeat.cpp)
//   Simulation::UpdateHeat (sim/SimulationHeat.cpp)
//   Simulation::AttemptMove (sim/SimulationMoveContact.cpp)
class Element_HSWC : public Element
{
public:
    Element_HSWC();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

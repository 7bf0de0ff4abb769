#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   ConvertLegacyParticle (save/GameSaveLegacy.cpp)
//   BoilsWithPressure (sim/SimulationHeat.cpp)
//   Simulation::HeatTransitions (sim/SimulationHeat.cpp)
//   Element::LegacyUpdate (sim/SimulationHeatLegacy.cpp)
class Element_SLTW : public Element
{
public:
    Element_SLTW();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

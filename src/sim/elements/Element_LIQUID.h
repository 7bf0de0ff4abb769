#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   DrawsAsCtype (rendering/RendererParticles.cpp)
//   HasCtypeForm (sim/SimulationHeat.cpp)
//   Simulation::HeatTransitions (sim/SimulationHeat.cpp)
//   Simulation::RefreshPassTables (sim/SimulationHeat.cpp)
//   Simulation::UpdateParticle (sim/SimulationUpdate.cpp)
class Element_LIQUID : public Element
{
public:
    Element_LIQUID();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

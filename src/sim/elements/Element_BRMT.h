#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   DrawsAsCtype (rendering/RendererParticles.cpp)
//   Simulation::CreateSpark (sim/Simulation.cpp)
//   Simulation::ApplyPressureRules (sim/SimulationHeat.cpp)
//   Simulation::HeatTransitions (sim/SimulationHeat.cpp)
//   Simulation::PlasmaFusion (sim/SimulationHeat.cpp)
class Element_BRMT : public Element
{
public:
    Element_BRMT();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   DrawsAsCtype (rendering/RendererParticles.cpp)
//   Simulation::UpdateParticle (sim/SimulationUpdate.cpp)
class Element_SOLID : public Element
{
public:
    Element_SOLID();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::HeatTransitions (SimulationHeat.cpp)
//   Simulation::EmitPhotonInGlass (SimulationMoveContact.cpp)
//   Simulation::PassThrough (SimulationMoveContact.cpp)
//   Simulation::IsBoundaryAt (SimulationNormals.cpp)
//   IsGlass (SimulationTurnMotion.cpp)
class Element_GLAS : public Element
{
public:
    Element_GLAS();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);

    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

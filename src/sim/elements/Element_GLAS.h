#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   GameController::ResetAir (game/controller/GameControllerEditing.cpp)
//   Simulation::HeatTransitions (sim/SimulationHeat.cpp)
//   Simulation::EmitPhotonInGlass (sim/SimulationMoveContact.cpp)
//   Simulation::PassThrough (sim/SimulationMoveContact.cpp)
//   Simulation::IsBoundaryAt (sim/SimulationNormals.cpp)
//   IsGlass (sim/SimulationTurnMotion.cpp)
class Element_GLAS : public Element
{
public:
    Element_GLAS();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);

    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

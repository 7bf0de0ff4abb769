#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   GameController::FollowSignLink (game/controller/GameController.cpp)
//   GameController::ResetSpark (game/controller/GameControllerEditing.cpp)
//   Tables (save/GameSaveLegacy.cpp)
//   Simulation::CreatePart (sim/Simulation.cpp)
//   Simulation::CreateSpark (sim/Simulation.cpp)
//   Simulation::FloodParts (sim/SimulationEditParts.cpp)
//   Simulation::FloodSpark (sim/SimulationEditParts.cpp)
//   Simulation::SparkAt (sim/SimulationNormals.cpp)
//   Simulation::UpdateParticle (sim/SimulationUpdate.cpp)
//   WallRemoves (sim/SimulationUpdate.cpp)
class Element_SPRK : public Element
{
public:
    Element_SPRK();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

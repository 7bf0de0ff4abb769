#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::CreatePart (Simulation.cpp)
//   Simulation::CreateSpark (Simulation.cpp)
//   Simulation::FloodParts (SimulationEditParts.cpp)
//   Simulation::FloodSpark (SimulationEditParts.cpp)
//   Simulation::SparkAt (SimulationNormals.cpp)
//   Simulation::UpdateParticle (SimulationUpdate.cpp)
//   WallRemoves (SimulationUpdate.cpp)
class Element_SPRK : public Element
{
public:
    Element_SPRK();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

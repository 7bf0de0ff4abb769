#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::PlasmaFusion (sim/SimulationHeat.cpp)
//   Simulation::AttemptMove (sim/SimulationMoveContact.cpp)
//   Simulation::PassThrough (sim/SimulationMoveContact.cpp)
//   Simulation::EvaluateMoveInField (sim/SimulationMoveRules.cpp)
//   Simulation::UpdateMotion (sim/SimulationTurnMotion.cpp)
class Element_NEUT : public Element
{
public:
    Element_NEUT();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
    // A neutron's deuterium burst (DeuteriumBurst.h): n / 50 (1 to 340) particles of `type` at (x, y) at
    // `temperature`, the cell's pressure raised by 6 for each; always 0.
    static int DeuteriumExplosion(Simulation *sim, int n, int x, int y, float temperature, int type);
};

#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   ExchangesHeat (SimulationHeat.cpp)
//   HeatExceptionTable::HeatExceptionTable (SimulationHeat.cpp)
//   Simulation::PlasmaFusion (SimulationHeat.cpp)
//   Simulation::AttemptMove (SimulationMoveContact.cpp)
//   Simulation::EmitPhoton (SimulationMoveContact.cpp)
//   Simulation::EmitPhotonInGlass (SimulationMoveContact.cpp)
//   Simulation::PassThrough (SimulationMoveContact.cpp)
//   Simulation::TakeEmittedPhotonSlot (SimulationMoveContact.cpp)
//   Simulation::EvaluateMoveInField (SimulationMoveRules.cpp)
//   Simulation::SurfaceNormalInterpolated (SimulationNormals.cpp)
//   Simulation::UpdateMotion (SimulationTurnMotion.cpp)
class Element_PHOT : public Element
{
public:
    Element_PHOT();
    // Hot photons act as fire; isotopes turn into photons, quartz scatters them, broken glass bends them
    // slightly and a random-variation filter jitters them. 1 when the photon was removed.
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    // The wavelength colour, added; never cached (it depends on the photon).
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
};

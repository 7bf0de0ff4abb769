#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   ApplyCreationDefaults (save/GameSaveLegacy.cpp)
//   ConvertLegacyParticle (save/GameSaveLegacy.cpp)
//   ExchangesHeat (sim/SimulationHeat.cpp)
//   HeatExceptionTable::HeatExceptionTable (sim/SimulationHeat.cpp)
//   Simulation::PlasmaFusion (sim/SimulationHeat.cpp)
//   Simulation::AttemptMove (sim/SimulationMoveContact.cpp)
//   Simulation::EmitPhoton (sim/SimulationMoveContact.cpp)
//   Simulation::EmitPhotonInGlass (sim/SimulationMoveContact.cpp)
//   Simulation::PassThrough (sim/SimulationMoveContact.cpp)
//   Simulation::TakeEmittedPhotonSlot (sim/SimulationMoveContact.cpp)
//   Simulation::EvaluateMoveInField (sim/SimulationMoveRules.cpp)
//   Simulation::SurfaceNormalInterpolated (sim/SimulationNormals.cpp)
//   Simulation::UpdateMotion (sim/SimulationTurnMotion.cpp)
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

#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::ApplyPressureRules (sim/SimulationHeat.cpp)
//   Simulation::HeatTransitions (sim/SimulationHeat.cpp)
//   Element::LegacyUpdate (sim/SimulationHeatLegacy.cpp)
//   Simulation::UpdateParticle (sim/SimulationUpdate.cpp)
class Element_FIRE : public Element
{
public:
    Element_FIRE();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
    // Shared by FIRE, LAVA and PLSM, and run by SPRK, PHOT and NEUT as their way of lighting neighbours.
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    // The contact rules of the legacy heat mode; 1 when it removed or converted particle i.
    static int AffectNeighbours(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours,
                                Particle *parts, int pmap[YRES][XRES]);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
    // The flame and plasma look: the palette entry of the particle's life as colour and fire colour.
    static void PaletteGraphics(const unsigned char *palette, int mode, const Particle *cpart, int *pixelMode,
                                int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

#pragma once
#include "sim/Element.h"

// CONV: learns the element of the first thing it touches (ctype; for LIFE the rule in the bits above the
// id) and from then on turns its eight neighbours into it, only those of type tmp when tmp names an
// enabled element.
// Named outside this file by:
//   GameView::SampleText (game/view/GameViewDraw.cpp)
//   ConvertLegacyParticle (save/GameSaveLegacy.cpp)
//   Tables (save/GameSaveLegacy.cpp)
//   Simulation::DrawOntoOccupant (sim/Simulation.cpp)
//   Simulation::LoadFromSave (sim/SimulationSave.cpp)
class Element_CONV : public Element
{
public:
    Element_CONV();
    // Always 0.
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
};

#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   GameView::SampleText (game/view/GameViewDraw.cpp)
//   Tables (save/GameSaveLegacy.cpp)
//   HasCtypeForm (sim/SimulationHeat.cpp)
//   Simulation::HeatTransitions (sim/SimulationHeat.cpp)
//   Simulation::RefreshPassTables (sim/SimulationHeat.cpp)
//   Element::LegacyUpdate (sim/SimulationHeatLegacy.cpp)
//   Simulation::UpdateParticle (sim/SimulationUpdate.cpp)
class Element_LAVA : public Element
{
public:
    Element_LAVA();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   GameController::ElementResolve (game/controller/GameController.cpp)
//   GameModel::BuildMenus (game/model/GameModel.cpp)
//   SampleTool::Draw (game/tools/SampleTool.cpp)
//   GameView::SampleText (game/view/GameViewDraw.cpp)
//   ConvertLegacyParticle (save/GameSaveLegacy.cpp)
//   Tables (save/GameSaveLegacy.cpp)
//   Simulation::DrawOntoOccupant (sim/Simulation.cpp)
//   Simulation::SimulateLife (sim/SimulationLife.cpp)
//   Simulation::BeginFrame (sim/SimulationStep.cpp)
//   Simulation::UpdateParticle (sim/SimulationUpdate.cpp)
class Element_LIFE : public Element
{
public:
    Element_LIFE();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);

    // Colours a cell by its rule (ctype) and, for the rules with several states, by its state (tmp).
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};

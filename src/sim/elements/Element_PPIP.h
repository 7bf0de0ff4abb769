#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   GameView::SampleText (game/view/GameViewDraw.cpp)
//   DrawsOnOneThread (rendering/RendererParticles.cpp)
//   ConvertLegacyParticle (save/GameSaveLegacy.cpp)
//   Simulation::BeginFrame (sim/SimulationStep.cpp)
//   Simulation::UpdateMotion (sim/SimulationTurnMotion.cpp)
class Element_PPIP : public Element
{
public:
    Element_PPIP();

    // Marks a pending request (on for PSCN, off for NSCN, reverse for INST) in every PPIP of the
    // 8-connected region at (x, y) and, when it newly marked a pipe, raises the field's
    // pipeRequestsPending; any other sourceType does nothing.
    static void FloodTrigger(Simulation *sim, int x, int y, int sourceType);
};

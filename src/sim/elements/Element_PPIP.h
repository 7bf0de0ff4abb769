#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::BeginFrame (SimulationStep.cpp)
//   Simulation::UpdateMotion (SimulationTurnMotion.cpp)
class Element_PPIP : public Element
{
public:
    Element_PPIP();

    // Marks a pending request (on for PSCN, off for NSCN, reverse for INST) in every PPIP of the
    // 8-connected region at (x, y) and, when it newly marked a pipe, raises the field's
    // pipeRequestsPending; any other sourceType does nothing.
    static void FloodTrigger(Simulation *sim, int x, int y, int sourceType);
};

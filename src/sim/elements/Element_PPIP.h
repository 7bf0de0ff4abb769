#pragma once
#include <atomic>
#include "sim/Element.h"

class Element_PPIP : public Element
{
public:
    Element_PPIP();

    // Marks a pending request (on for PSCN, off for NSCN, reverse for INST) in every PPIP of the
    // 8-connected region at (x, y) and raises RequestsPending; any other sourceType does nothing.
    static void FloodTrigger(Simulation *sim, int x, int y, int sourceType);
    // Set when a trigger newly marked a pipe; the frame step turns the marks into requests and clears it.
    // The same flag as the simulation's pipeRequestsPending.
    static std::atomic<bool> &RequestsPending;
};

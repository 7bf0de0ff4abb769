#pragma once
// One element function called by itself on a drawn field: an update outside the frame (so the core's heat
// exchange and other elements' behaviour stay out of a worked case). Its graphics function, which wants
// the renderer's context, is called by tests/rendering/elements/ElementCallsGraphics.h.
#include <gtest/gtest.h>
#include "sim/elements/FieldArt.h"

// Runs the update of the particle at (x, y) once and checks the field after it; returns its result.
inline int UpdateAt(FieldArt &field, int x, int y)
{
    Simulation &sim = field.Sim();
    const int i = field.IndexAt(x, y);
    EXPECT_GE(i, 0) << "nothing at (" << x << ", " << y << ")";
    if (i < 0)
        return 0;
    const int t = sim.parts[i].type;
    EXPECT_NE(sim.elements[t].Update, nullptr);
    if (!sim.elements[t].Update)
        return 0;
    const int result = sim.elements[t].Update(&sim, i, x, y, 0, 0, sim.parts, sim.pmap);
    ExpectFieldConsistent(sim);
    return result;
}

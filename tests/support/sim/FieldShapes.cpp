/*
 * Both functions hand a rule to the template Fill, which walks the pixels and counts the particles
 * made.
 */
#include "support/sim/FieldShapes.h"

namespace fieldshapes
{
int Fill(Simulation &sim, Area area, int type)
{
    return Fill(sim, area, [type](int, int) { return type; });
}

int SandAndWater(Simulation &sim, int inset)
{
    return Fill(sim, {inset, inset, XRES - inset, YRES - inset},
                [](int x, int) { return x < XRES / 2 ? PT_SAND : PT_WATR; });
}
}

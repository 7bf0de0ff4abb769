#pragma once
// Particles laid out on a field in the shapes the tests build their scenes from. Pixels are filled row by
// row from the top, each row from the left, which is the order the scenes' recorded runs depend on.
#include "sim/Simulation.h"

namespace fieldshapes
{
// The pixels x0 <= x < x1, y0 <= y < y1.
struct Area
{
    int x0, y0, x1, y1;
};

// Each pixel of the area gets a particle of the type the rule gives for it, where there is room; a rule
// that gives 0 leaves its pixel as it is. The rule is asked once per pixel, in the filling order, so that
// it may draw on a generator. Returns the particles made.
template <class Rule> int Fill(Simulation &sim, Area area, Rule typeAt)
{
    int made = 0;
    for (int y = area.y0; y < area.y1; y++)
        for (int x = area.x0; x < area.x1; x++)
            if (int type = typeAt(x, y))
                made += sim.CreatePart(-1, x, y, type) >= 0;
    return made;
}

// The area filled with one type.
int Fill(Simulation &sim, Area area, int type);

// The frame benchmark's full field: every pixel more than inset pixels from the edge, SAND in the left
// half, WATR in the right.
int SandAndWater(Simulation &sim, int inset);
}

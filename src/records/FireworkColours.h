#pragma once
// The colours fireworks burst in, 200 entries of red, green, blue: a rainbow in five runs, magenta to
// blue, blue to cyan, cyan to green, green to yellow and yellow to red. Old saves turn their fireworks
// into embers of these colours too, so the table lives in the save layer, below the element that bursts,
// in a header of its own with no code to link.
#include "core/ColourRamp.h"

namespace firework_colours
{
constexpr int entries[] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 199};
constexpr unsigned colours[] = {0xFF00FF, 0xD200FF, 0x8700FF, 0x3900FF, 0x0100FF, 0x0030FF, 0x007CFF,
                                0x00C9FF, 0x00FEFF, 0x00FFCC, 0x00FF80, 0x00FF33, 0x00FF00, 0x36FF00,
                                0x82FF00, 0xCFFF00, 0xFFFD00, 0xFFC700, 0xFF7900, 0xFF2E00, 0xFF0000};
}

inline constexpr std::array<unsigned char, 600> FireworkColourTable =
    colour_ramp::Build(firework_colours::entries, firework_colours::colours, 6.0, false);

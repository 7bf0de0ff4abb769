#include "sim/elements/Element_NBHL.h"
#include "sim/Simulation.h"

Element_NBHL::Element_NBHL()
{
    Identifier = "DEFAULT_PT_NBHL";
    Name = "BHOL";
    Colour = 0x202020;
    MenuVisible = 1;
    MenuSection = SC_SPECIAL;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 0;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 186;

    Description = "Black hole, sucks in particles using gravity. (Requires Newtonian gravity)";

    Properties = TYPE_SOLID;
    Create = &Element_NBHL::create;
}

void Element_NBHL::create(Simulation *sim, int, int x, int y, int, int)
{
    sim->blackHoleMap[y][x] = 1;
}

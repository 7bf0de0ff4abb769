/*
 * Sets up the third shield level and leaves its turn to Element_SHLD1::UpperLevelTurn, passing
 * only the numbers that set this level apart.
 */
#include "sim/elements/Element_SHLD3.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_SHLD1.h"

Element_SHLD3::Element_SHLD3()
{
    Identifier = "DEFAULT_PT_SHLD3";
    Name = "SHD3";
    Colour = 0x444444;
    // Levels 2 to 4 are only grown from SHLD: they sit in a section the menu never shows.
    MenuVisible = 0;
    MenuSection = SC_CRACKER2;
    Enabled = 1;

    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Shield lvl 3.";

    Properties = TYPE_SOLID | PROP_LIFE_DEC;

    HighPressure = 25.0f;
    HighPressureTransition = PT_NONE;

    GammaAbsorption = 75.0f;

    Element::Update = &Element_SHLD3::Update;
}

Element MakeElement_SHLD3()
{
    return Element_SHLD3();
}

int Element_SHLD3::Update(Simulation *sim, int i, int x, int y, int, int, Particle *, int[YRES][XRES])
{
    // Pulls SHLD1 up to SHLD2, rises to SHLD4 on a spark with chance 3 in 500 (0.6 %), and grows
    // into each empty neighbour with chance 1 in 2500.
    Element_SHLD1::UpperLevelTurn(sim, i, x, y, PT_SHLD1, 3, 500, 2500);
    return 0;
}

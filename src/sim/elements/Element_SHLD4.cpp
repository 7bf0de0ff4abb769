#include "sim/elements/Element_SHLD4.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_SHLD1.h"

Element_SHLD4::Element_SHLD4()
{
    Identifier = "DEFAULT_PT_SHLD4";
    Name = "SHD4";
    Colour = 0x212121;
    // Levels 2 to 4 are only grown from SHLD: they sit in a section the menu never shows.
    MenuVisible = 0;
    MenuSection = SC_CRACKER2;
    Enabled = 1;

    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Shield lvl 4.";

    Properties = TYPE_SOLID | PROP_LIFE_DEC;

    HighPressure = 40.0f;
    HighPressureTransition = PT_NONE;

    GammaAbsorption = 100.0f;

    Element::Update = &Element_SHLD4::Update;
}

Element MakeElement_SHLD4()
{
    return Element_SHLD4();
}

int Element_SHLD4::Update(Simulation *sim, int i, int x, int y, int, int, Particle *, int[YRES][XRES])
{
    // There is no higher level for a spark to raise it to.
    Element_SHLD1::UpperLevelTurn(sim, i, x, y, PT_SHLD2, 0, 0, 5500);
    return 0;
}

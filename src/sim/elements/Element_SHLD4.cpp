#include "sim/elements/Element_SHLD4.h"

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
}

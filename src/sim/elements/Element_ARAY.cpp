#include "sim/elements/Element_ARAY.h"

Element_ARAY::Element_ARAY()
{
    Identifier = "DEFAULT_PT_ARAY";
    Name = "ARAY";
    Colour = 0xFFBB00;
    MenuVisible = 1;
    MenuSection = SC_ELEC;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Ray Emitter. Rays create points when they collide.";

    Properties = TYPE_SOLID | PROP_LIFE_DEC;
}

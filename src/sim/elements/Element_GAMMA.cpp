#include "sim/elements/Element_GAMMA.h"

Element_GAMMA::Element_GAMMA()
{
    Identifier = "DEFAULT_PT_GAMMA";
    Name = "GAMA";
    Colour = 0xFFFFFF;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Collision = -0.99f;
    Hardness = 0;
    Weight = -1;
    Temperature = 273.15f;
    HeatConduct = 0;

    Description = "Gamma rays, high penetration power.";

    Properties = TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
}

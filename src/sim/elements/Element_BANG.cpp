#include "sim/elements/Element_BANG.h"

Element_BANG::Element_BANG()
{
    Identifier = "DEFAULT_PT_BANG";
    Name = "TNT";
    Colour = 0xC05050;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 88;

    Description = "TNT, explodes all at once.";

    Properties = TYPE_SOLID | PROP_NEUTPENETRATE | PROP_GAMMAPASS;
}

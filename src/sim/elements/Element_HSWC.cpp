#include "sim/elements/Element_HSWC.h"

Element_HSWC::Element_HSWC()
{
    Identifier = "DEFAULT_PT_HSWC";
    Name = "HSWC";
    Colour = 0x3B0A0A;
    MenuVisible = 1;
    MenuSection = SC_POWERED;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Heat switch. Conducts heat only when activated.";

    Properties = TYPE_SOLID | PROP_GAMMAPASS;
}

#include "sim/elements/Element_PBCN.h"

Element_PBCN::Element_PBCN()
{
    Identifier = "DEFAULT_PT_PBCN";
    Name = "PBCN";
    Colour = 0x3B1D0A;
    MenuVisible = 1;
    MenuSection = SC_POWERED;
    Enabled = 1;

    AirLoss = 0.97f;
    Loss = 0.5f;
    Hardness = 12;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Powered breakable clone.";

    Properties = TYPE_SOLID | PROP_NOCTYPEDRAW;
}

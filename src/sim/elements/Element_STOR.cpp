#include "sim/elements/Element_STOR.h"

Element_STOR::Element_STOR()
{
    Identifier = "DEFAULT_PT_STOR";
    Name = "STOR";
    Colour = 0x50DFDF;
    MenuVisible = 1;
    MenuSection = SC_POWERED;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Storage. Captures and stores a single particle. Releases when charged with PSCN, also passes to PIPE.";

    Properties = TYPE_SOLID | PROP_NOCTYPEDRAW;
}

/*
 * Describes the vent as a solid through constants alone; fields not assigned here keep what the
 * Element constructor gave them.
 */
#include "sim/elements/Element_WHOL.h"

Element_WHOL::Element_WHOL()
{
    Identifier = "DEFAULT_PT_WHOL";
    // The display name differs from the identifier's WHOL.
    Name = "VENT";
    Colour = 0xEFEFEF;
    MenuVisible = 1;
    MenuSection = SC_SPECIAL;
    Enabled = 1;

    AirLoss = 0.95f;
    Loss = 0.0f;
    HotAir = 0.01f;
    Hardness = 0;
    Weight = 100;
    Temperature = 279.15f;
    HeatConduct = 255;

    Description = "Air vent, creates pressure and pushes other particles away.";

    Properties = TYPE_SOLID;
}

Element MakeElement_WHOL()
{
    return Element_WHOL();
}

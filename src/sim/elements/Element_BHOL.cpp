/*
 * Fills in the settings of a solid that lets other particles move into it. It sets no update
 * function, so its effect rests on the movement rule and these values.
 */
#include "sim/elements/Element_BHOL.h"

Element_BHOL::Element_BHOL()
{
    Identifier = "DEFAULT_PT_BHOL";
    Name = "VACU";
    Colour = 0x303030;
    MenuVisible = 1;
    MenuSection = SC_SPECIAL;
    Enabled = 1;

    AirLoss = 0.95f;
    Loss = 0.0f;
    HotAir = -0.01f;
    Hardness = 0;
    Weight = 100;
    Temperature = 365.15f;
    HeatConduct = 255;

    Description = "Vacuum, sucks in other particles and heats up.";

    Properties = TYPE_SOLID;

    // Everything falls in.
    Move.IntoCode = 1;
}

Element MakeElement_BHOL()
{
    return Element_BHOL();
}

#include "sim/elements/Element_VOID.h"

Element_VOID::Element_VOID()
{
    Identifier = "DEFAULT_PT_VOID";
    Name = "VOID";
    Colour = 0x790B0B;
    MenuVisible = 1;
    MenuSection = SC_SPECIAL;
    Enabled = 1;

    AirLoss = 1.0f;
    Loss = 0.0f;
    HotAir = -0.0003f;
    Hardness = 0;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;

    Description = "Hole, will drain away any particles.";

    Properties = TYPE_SOLID;

    // Whether it swallows a particle depends on its filter at the move.
    Move.IntoCode = 3;
}

Element MakeElement_VOID()
{
    return Element_VOID();
}

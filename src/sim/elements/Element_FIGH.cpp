#include "sim/elements/Element_FIGH.h"

Element_FIGH::Element_FIGH()
{
    Identifier = "DEFAULT_PT_FIGH";
    Name = "FIGH";
    Colour = 0xFFE0A0;
    MenuVisible = 1;
    MenuSection = SC_SPECIAL;
    Enabled = 1;

    Advection = 0.5f;
    AirDrag = 0.0f;
    AirLoss = 0.2f;
    Loss = 1.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 0;
    Weight = 50;
    Temperature = 309.75f;
    HeatConduct = 0;
    Description = "Fighter. Tries to kill stickmen. You must first give it an element to kill him with.";

    Properties = PROP_NOCTYPEDRAW;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 620.0f;
    HighTemperatureTransition = PT_FIRE;
}

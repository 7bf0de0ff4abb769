/*
 * Defines a second motionless, inert solid through constants alone, with the same physical values
 * as LOLZ; just identity, colour and description differ.
 */
#include "sim/elements/Element_LOVE.h"

Element_LOVE::Element_LOVE()
{
    Identifier = "DEFAULT_PT_LOVE";
    Name = "LOVE";
    Colour = 0xFF30FF;
    MenuVisible = 1;
    MenuSection = SC_CRACKER2;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 0.0f;
    Loss = 0.0f;
    Collision = 0.0f;
    // Gravity, Advection, Diffusion and Falldown are all 0, so the particle stays where it was
    // placed.
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 0;
    Weight = 100;
    Temperature = 373.0f;
    HeatConduct = 40;
    Description = "Love...";

    Properties = TYPE_SOLID;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;
}

Element MakeElement_LOVE()
{
    return Element_LOVE();
}

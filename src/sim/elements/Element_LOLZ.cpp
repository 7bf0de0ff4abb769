/*
 * Defines a motionless, inert solid through constants alone: no hook is assigned, nothing burns or
 * melts, and all four transitions are NT.
 */
#include "sim/elements/Element_LOLZ.h"

Element_LOLZ::Element_LOLZ()
{
    Identifier = "DEFAULT_PT_LOLZ";
    Name = "LOLZ";
    Colour = 0x569212;
    MenuVisible = 1;
    MenuSection = SC_CRACKER2;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 0.0f;
    Loss = 0.0f;
    Collision = 0.0f;
    // Gravity, Advection, Diffusion and Falldown are all 0, so neither its weight nor the air sets
    // it in motion.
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
    Description = "Lolz";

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

Element MakeElement_LOLZ()
{
    return Element_LOLZ();
}

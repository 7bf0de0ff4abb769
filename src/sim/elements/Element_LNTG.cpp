/*
 * Defines liquid nitrogen through constants alone, with no hook assigned: it stays liquid between
 * two temperature limits, freezes to PT_NICE below the lower one and vanishes above the upper one.
 */
#include "sim/elements/Element_LNTG.h"

Element_LNTG::Element_LNTG()
{
    Identifier = "DEFAULT_PT_LNTG";
    Name = "LN2";
    Colour = 0x80A0DF;
    MenuVisible = 1;
    MenuSection = SC_LIQUID;
    Enabled = 1;

    Advection = 0.6f;
    AirDrag = 0.01f;
    AirLoss = 0.98f;
    Loss = 0.95f;
    Collision = 0.0f;
    Gravity = 0.1f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 2;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 0;
    Weight = 30;
    // The starting temperature has to lie between the limits of 63 and 77 K below, or new
    // particles would change or vanish as soon as transitions are applied.
    Temperature = 70.15f;
    HeatConduct = 70;
    Description = "Liquid Nitrogen. Very cold, disappears whenever it touches anything warmer.";

    Properties = TYPE_LIQUID | PROP_GAMMAPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = 63.0f;
    LowTemperatureTransition = PT_NICE;
    HighTemperature = 77.0f;
    HighTemperatureTransition = PT_NONE;  // boils away: the particle is removed

    GammaAbsorption = 5.0f;
}

Element MakeElement_LNTG()
{
    return Element_LNTG();
}

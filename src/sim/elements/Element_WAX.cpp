/*
 * Describes wax purely through constants: an immobile solid whose one behaviour set here is
 * turning into PT_MWAX when heated. No update or graphics hook is assigned.
 */
#include "sim/elements/Element_WAX.h"

Element_WAX::Element_WAX()
{
    Identifier = "DEFAULT_PT_WAX";
    Name = "WAX";
    Colour = 0xf0f0bb;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 0.9f;
    Loss = 0.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 10;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 44;
    Description = "Wax. Melts at moderately high temperatures.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    // Wax starts at 295.15, so it must warm by 23.85 degrees to reach this threshold.
    HighTemperature = 319.0f;
    HighTemperatureTransition = PT_MWAX;

    GammaAbsorption = 15.0f;
}

Element MakeElement_WAX()
{
    return Element_WAX();
}

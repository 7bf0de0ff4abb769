#include "sim/elements/Element_HEAC.h"

Element_HEAC::Element_HEAC()
{
    Identifier = "DEFAULT_PT_HEAC";
    Name = "HEAC";
    Colour = 0xcb6351;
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
    Meltable = 1;
    Hardness = 0;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Rapid heat conductor.";

    Properties = TYPE_SOLID | PROP_GAMMAPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 1887.15f;
    HighTemperatureTransition = NT;

    GammaAbsorption = 50.0f;
}

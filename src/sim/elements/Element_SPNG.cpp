#include "sim/elements/Element_SPNG.h"

Element_SPNG::Element_SPNG()
{
    Identifier = "DEFAULT_PT_SPNG";
    Name = "SPNG";
    Colour = 0xffbe30;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 0.0f;
    Loss = 0.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 20;
    Explosive = 0;
    Meltable = 0;
    Hardness = 30;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Sponge, absorbs water. Is not a moving solid.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 2730.0f;
    HighTemperatureTransition = PT_FIRE;

    GammaAbsorption = 20.0f;
}

#include "sim/elements/Element_GEL.h"

Element_GEL::Element_GEL()
{
    Identifier = "DEFAULT_PT_GEL";
    Name = "GEL";
    Colour = 0xFF9900;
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
    Hardness = 20;
    Weight = 35;
    Temperature = 293.15f;
    HeatConduct = 29;
    Description = "Gel. A liquid with variable viscosity and heat conductivity.";

    Properties = TYPE_LIQUID | PROP_NEUTPENETRATE | PROP_LIFE_DEC | PROP_GAMMAPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    GammaAbsorption = 20.0f;
}

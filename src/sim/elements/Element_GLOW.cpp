#include "sim/elements/Element_GLOW.h"

Element_GLOW::Element_GLOW()
{
    Identifier = "DEFAULT_PT_GLOW";
    Name = "GLOW";
    Colour = 0x445464;
    MenuVisible = 1;
    MenuSection = SC_LIQUID;
    Enabled = 1;

    Advection = 0.3f;
    AirDrag = 0.02f;
    AirLoss = 0.98f;
    Loss = 0.8f;
    Collision = 0.0f;
    Gravity = 0.15f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 2;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 2;
    Weight = 40;
    Temperature = 315.15f;
    HeatConduct = 44;
    Description = "Glow, Glows under pressure.";

    Properties = TYPE_LIQUID | PROP_NEUTPASS | PROP_LIFE_DEC;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    GammaAbsorption = 30.0f;
}

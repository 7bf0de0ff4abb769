#include "sim/elements/Element_BOYL.h"

Element_BOYL::Element_BOYL()
{
    Identifier = "DEFAULT_PT_BOYL";
    Name = "BOYL";
    Colour = 0x0A3200;
    MenuVisible = 1;
    MenuSection = SC_GAS;
    Enabled = 1;

    Advection = 1.0f;
    AirDrag = 0.01f;
    AirLoss = 0.99f;
    Loss = 0.3f;
    Collision = -0.1f;
    Gravity = 0.0f;
    Diffusion = 0.18f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 1;
    Weight = 1;
    Temperature = 297.15f;
    HeatConduct = 42;
    Description = "Boyle, variable pressure gas. Expands when heated.";

    Properties = TYPE_GAS | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;
}

#include "sim/elements/Element_GRAV.h"

Element_GRAV::Element_GRAV()
{
    Identifier = "DEFAULT_PT_GRAV";
    Name = "GRAV";
    Colour = 0x202020;
    MenuVisible = 1;
    MenuSection = SC_ZOZUVES;
    Enabled = 1;

    Advection = 0.7f;
    AirDrag = 0.0f;
    AirLoss = 1.0f;
    Loss = 1.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 1;
    Flammable = 10;
    Explosive = 0;
    Meltable = 0;
    Hardness = 30;
    Weight = 85;
    Temperature = 295.15f;
    HeatConduct = 70;
    Description = "Very light dust. Changes colour based on velocity.";

    Properties = TYPE_PART | PROP_LIFE_DEC;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;
}

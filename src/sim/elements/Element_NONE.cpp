#include "sim/elements/Element_NONE.h"

Element_NONE::Element_NONE()
{
    Identifier = "DEFAULT_PT_NONE";
    Name = "";
    Colour = 0x000000;
    MenuVisible = 1;
    MenuSection = SC_SPECIAL;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 1.0f;
    Loss = 0.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Erases particles.";

    Properties = 0;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    Update = nullptr;
}

/*
 * Defines PSTS by data alone: the constructor fills in the element's values and sets no update or
 * graphics function. It holds only under pressure, since below 0.5 it turns into PT_PSTE.
 */
#include "sim/elements/Element_PSTS.h"

Element_PSTS::Element_PSTS()
{
    Identifier = "DEFAULT_PT_PSTS";
    Name = "PSTS";
    Colour = 0x776677;
    MenuVisible = 0;
    MenuSection = SC_CRACKER;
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
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 20;
    Weight = 100;
    Temperature = 293.15f;
    HeatConduct = 29;
    Description = "Solid form of PSTE.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;

    LowPressure = 0.5f;
    LowPressureTransition = PT_PSTE;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    GammaAbsorption = 20.0f;
}

// Returning it as a plain Element loses nothing, because the derived class adds no fields.
Element MakeElement_PSTS()
{
    return Element_PSTS();
}

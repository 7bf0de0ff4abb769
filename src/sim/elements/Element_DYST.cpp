/*
 * Describes dead yeast, a powder kept out of the menu that has no behaviour of its own: the
 * constructor installs no callbacks, so the particle acts through its property values alone.
 */
#include "sim/elements/Element_DYST.h"

Element_DYST::Element_DYST()
{
    Identifier = "DEFAULT_PT_DYST";
    Name = "DYST";
    Colour = 0xBBB0A0;
    MenuVisible = 0;
    MenuSection = SC_ZOZUVES;
    Enabled = 1;

    Advection = 0.7f;
    AirDrag = 0.02f;
    AirLoss = 0.96f;
    Loss = 0.8f;
    Collision = 0.0f;
    Gravity = 0.1f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 1;
    Flammable = 20;
    Explosive = 0;
    Meltable = 0;
    Hardness = 30;
    Weight = 80;
    Temperature = 295.15f;
    HeatConduct = 70;
    Description = "Dead Yeast.";

    Properties = TYPE_PART;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    // This is the one limit paired with an element: heat past 473 gives PT_DUST, while the other
    // three limits carry NT.
    HighTemperature = 473.0f;
    HighTemperatureTransition = PT_DUST;

    GammaAbsorption = 100.0f;
}

Element MakeElement_DYST()
{
    return Element_DYST();
}

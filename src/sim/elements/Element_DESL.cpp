/*
 * Sets up a light liquid fuel that becomes fire through pressure or heat. It installs no callbacks
 * of its own.
 */
#include "sim/elements/Element_DESL.h"

Element_DESL::Element_DESL()
{
    Identifier = "DEFAULT_PT_DESL";
    Name = "DESL";
    Colour = 0x440000;
    MenuVisible = 1;
    MenuSection = SC_LIQUID;
    Enabled = 1;

    Advection = 1.0f;
    AirDrag = 0.01f;
    AirLoss = 0.98f;
    Loss = 0.95f;
    Gravity = 0.1f;
    Falldown = 2;
    Flammable = 2;
    Hardness = 5;
    Weight = 15;
    Temperature = 295.15f;
    HeatConduct = 42;

    Description = "Liquid diesel. Explodes under high pressure and temperatures.";

    Properties = TYPE_LIQUID | PROP_NEUTPASS;

    // Pressure and temperature each have their own change to PT_FIRE. A new particle at 295.15 K
    // starts 39.85 K short of the heat limit.
    HighPressure = 5.0f;
    HighPressureTransition = PT_FIRE;
    HighTemperature = 335.0f;
    HighTemperatureTransition = PT_FIRE;

    GammaAbsorption = 20.0f;
}

Element MakeElement_DESL()
{
    return Element_DESL();
}

/*
 * Defines flammable gas purely by constants, with no hook of its own. Its changes of type come
 * from the transition table.
 */
#include "sim/elements/Element_GAS.h"

Element_GAS::Element_GAS()
{
    Identifier = "DEFAULT_PT_GAS";
    Name = "GAS";
    Colour = 0xE0FF20;
    MenuVisible = 1;
    MenuSection = SC_GAS;
    Enabled = 1;

    Advection = 1.0f;
    AirDrag = 0.01f;
    AirLoss = 0.99f;
    Loss = 0.3f;
    Collision = -0.1f;
    Diffusion = 0.75f;
    HotAir = 0.001f;
    Flammable = 600;
    Hardness = 1;
    Weight = 1;
    Temperature = 297.15f;
    HeatConduct = 42;

    Description = "Diffuses quickly and is flammable. Liquefies into OIL under pressure.";

    Properties = TYPE_GAS | PROP_NEUTPASS;

    // Two ways out of the gas state: above pressure 6 it becomes OIL, and above 573 it becomes
    // FIRE.
    HighPressure = 6.0f;
    HighPressureTransition = PT_OIL;
    HighTemperature = 573.0f;
    HighTemperatureTransition = PT_FIRE;

    GammaAbsorption = 5.0f;
}

Element MakeElement_GAS()
{
    return Element_GAS();
}

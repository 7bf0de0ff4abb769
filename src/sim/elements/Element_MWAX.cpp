/*
 * Defines molten wax through constants alone: a slow, slightly flammable liquid that sets to
 * PT_WAX below 318 K and turns to PT_FIRE above 673 K.
 */
#include "sim/elements/Element_MWAX.h"

Element_MWAX::Element_MWAX()
{
    Identifier = "DEFAULT_PT_MWAX";
    Name = "MWAX";
    Colour = 0xE0E0AA;
    MenuVisible = 1;
    MenuSection = SC_LIQUID;
    Enabled = 1;

    Advection = 0.3f;
    AirDrag = 0.02f;
    AirLoss = 0.95f;
    Loss = 0.8f;
    Collision = 0.0f;
    Gravity = 0.15f;
    Diffusion = 0.0f;
    HotAir = 0.000001f;
    Falldown = 2;
    Flammable = 5;
    Explosive = 0;
    Meltable = 0;
    Hardness = 2;
    Weight = 25;
    // 323.15 K is 50 degrees Celsius, about 5 K above the setting limit, so new wax starts liquid
    // but hardens after slight cooling.
    Temperature = 323.15f;
    HeatConduct = 44;
    Description = "Liquid Wax. Hardens into WAX at 45 degrees.";

    Properties = TYPE_LIQUID | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = 318.0f;
    LowTemperatureTransition = PT_WAX;
    HighTemperature = 673.0f;
    HighTemperatureTransition = PT_FIRE;

    GammaAbsorption = 20.0f;
}

Element MakeElement_MWAX()
{
    return Element_MWAX();
}

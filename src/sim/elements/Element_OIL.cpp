/*
 * Configures oil as a light, flammable liquid. Of the transitions, the constructor assigns only
 * the hot one: oil starts at 295.15 and becomes PT_GAS at 333, so 37.85 degrees of heating is
 * enough.
 */
#include "sim/elements/Element_OIL.h"

Element_OIL::Element_OIL()
{
    Identifier = "DEFAULT_PT_OIL";
    Name = "OIL";
    Colour = 0x404010;
    MenuVisible = 1;
    MenuSection = SC_LIQUID;
    Enabled = 1;

    Advection = 0.6f;
    AirDrag = 0.01f;
    AirLoss = 0.98f;
    Loss = 0.95f;
    Gravity = 0.1f;
    Falldown = 2;
    Flammable = 20;
    Hardness = 5;
    Weight = 20;
    Temperature = 295.15f;
    HeatConduct = 42;

    Description = "Flammable, turns into GAS at low pressure or high temperature. Can be formed with NEUT and NITR.";

    Properties = TYPE_LIQUID | PROP_NEUTPASS;

    HighTemperature = 333.0f;
    HighTemperatureTransition = PT_GAS;

    GammaAbsorption = 15.0f;
}

Element MakeElement_OIL()
{
    return Element_OIL();
}

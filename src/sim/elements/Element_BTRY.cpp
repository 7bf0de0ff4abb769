#include "sim/elements/Element_BTRY.h"

Element_BTRY::Element_BTRY()
{
    Identifier = "DEFAULT_PT_BTRY";
    Name = "BTRY";
    Colour = 0x858505;
    MenuVisible = 1;
    MenuSection = SC_ELEC;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Battery. Generates infinite electricity.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;

    HighTemperature = 2273.0f;
    HighTemperatureTransition = PT_PLSM;

    GammaAbsorption = 75.0f;
}

#include "sim/elements/Element_ISZS.h"

Element_ISZS::Element_ISZS()
{
    Identifier = "DEFAULT_PT_ISZS";
    Name = "ISZS";
    Colour = 0x662089;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    HotAir = -0.0007f;
    Meltable = 1;
    Hardness = 1;
    Weight = 100;
    Temperature = 140.0f;
    HeatConduct = 251;

    Description = "Solid form of ISOZ, slowly decays into PHOT.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;

    HighTemperature = 300.0f;
    HighTemperatureTransition = PT_ISOZ;
}

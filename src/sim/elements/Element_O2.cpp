#include "sim/elements/Element_O2.h"

Element_O2::Element_O2()
{
    Identifier = "DEFAULT_PT_O2";
    Name = "OXYG";
    Colour = 0x80A0FF;
    MenuVisible = 1;
    MenuSection = SC_GAS;
    Enabled = 1;

    Advection = 2.0f;
    AirLoss = 0.99f;
    Loss = 0.3f;
    Collision = -0.1f;
    Diffusion = 3.0f;
    Hardness = 0;
    Weight = 1;
    Temperature = 295.15f;
    HeatConduct = 70;

    Description = "Oxygen gas. Ignites easily.";

    Properties = TYPE_GAS | PROP_NEUTPASS;

    LowTemperature = 90.188f;
    LowTemperatureTransition = PT_LO2;

    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 1.4f;
    BoilingLatentHeat = 21.3f;
    GammaAbsorption = 5.0f;
}

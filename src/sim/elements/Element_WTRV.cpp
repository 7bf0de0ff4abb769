#include "sim/elements/Element_WTRV.h"

Element_WTRV::Element_WTRV()
{
    Identifier = "DEFAULT_PT_WTRV";
    Name = "WTRV";
    Colour = 0xA0A0FF;
    MenuVisible = 1;
    MenuSection = SC_GAS;
    Enabled = 1;

    Advection = 1.0f;
    AirDrag = 0.01f;
    AirLoss = 0.99f;
    Loss = 0.3f;
    Collision = -0.1f;
    Gravity = -0.1f;
    Diffusion = 0.75f;
    HotAir = 0.0003f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 4;
    Weight = 1;
    Temperature = 395.15f;
    HeatConduct = 48;
    Description = "Steam. Produced from hot water.";

    Properties = TYPE_GAS | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = 374.0f;
    LowTemperatureTransition = ST;  // condenses into DSTW
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 52.0f;
    BoilingLatentHeat = 350.0f;
    SpecificHeat = 2.0f;
    GammaAbsorption = 15.0f;
}

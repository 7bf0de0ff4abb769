#include "sim/elements/Element_RIME.h"

Element_RIME::Element_RIME()
{
    Identifier = "DEFAULT_PT_RIME";
    Name = "RIME";
    Colour = 0xcccccc;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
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
    Hardness = 30;
    Weight = 100;
    Temperature = 243.15f;
    HeatConduct = 100;
    Description = "Solid, created when steam cools rapidly and goes through sublimation.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 273.15f;
    HighTemperatureTransition = PT_DSTW;

    MeltingLatentHeat = 52.0f;
    BoilingLatentHeat = 350.0f;
    SpecificHeat = 2.0f;
    HeatTransferScale = 0.5f;
    GammaAbsorption = 20.0f;
}

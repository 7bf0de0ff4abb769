#include "sim/elements/Element_RFRG.h"

Element_RFRG::Element_RFRG()
{
    Identifier = "DEFAULT_PT_RFRG";
    Name = "RFRG";
    Colour = 0x72D2D4;
    MenuVisible = 1;
    MenuSection = SC_GAS;
    Enabled = 1;

    Advection = 1.2f;
    AirDrag = 0.0f;
    AirLoss = 0.99f;
    Loss = 0.3f;
    Collision = -0.1f;
    Gravity = 0.0f;
    Diffusion = 1.3f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 20;
    Weight = 1;
    Temperature = 295.15f;
    HeatConduct = 3;
    Description = "Refrigerant. Heats up and liquefies under pressure.";

    Properties = TYPE_GAS | PROP_NEUTPASS | PROP_DEADLY;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 2.0f;
    HighPressureTransition = PT_RFGL;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    GammaAbsorption = 20.0f;
}

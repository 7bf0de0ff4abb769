#include "sim/elements/Element_PLNT.h"

Element_PLNT::Element_PLNT()
{
    Identifier = "DEFAULT_PT_PLNT";
    Name = "PLNT";
    Colour = 0x0CAC00;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 0.95f;
    Loss = 0.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 20;
    Explosive = 0;
    Meltable = 0;
    Hardness = 10;
    PhotonReflectWavelengths = 0x0007C000;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 65;
    Description = "Plant, drinks water and grows.";

    Properties = TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_DEC | PROP_GAMMAPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 573.0f;
    HighTemperatureTransition = PT_FIRE;

    GammaAbsorption = 10.0f;
}

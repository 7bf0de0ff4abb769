#include "sim/elements/Element_CBNW.h"

Element_CBNW::Element_CBNW()
{
    Identifier = "DEFAULT_PT_CBNW";
    Name = "BUBW";
    Colour = 0x2030D0;
    MenuVisible = 1;
    MenuSection = SC_LIQUID;
    Enabled = 1;

    Advection = 0.6f;
    AirDrag = 0.01f;
    AirLoss = 0.98f;
    Loss = 0.95f;
    Collision = 0.0f;
    Gravity = 0.1f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 2;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 20;
    Weight = 30;
    Temperature = 293.15f;
    HeatConduct = 29;
    Description = "Carbonated water. Slowly releases CO2.";

    Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTPENETRATE | PROP_LIFE_DEC | PROP_GAMMAPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = 273.15f;
    LowTemperatureTransition = PT_ICEI;
    HighTemperature = 373.0f;
    HighTemperatureTransition = PT_WTRV;

    GammaAbsorption = 15.0f;
}

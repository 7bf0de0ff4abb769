/*
 * Defines RFGL, the liquid form of the refrigerant, whose behaviour each frame comes from
 * Element_RFRG::Update. That update keeps the last pressure in tmp as the raw bits of a float, so
 * tmp must not be used as a number here.
 */
#include "sim/elements/Element_RFGL.h"
#include "sim/elements/Element_RFRG.h"

Element_RFGL::Element_RFGL()
{
    Identifier = "DEFAULT_PT_RFGL";
    Name = "RFGL";
    Colour = 0x84C2CF;
    MenuVisible = 0;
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
    Weight = 10;
    Temperature = 295.15f;
    HeatConduct = 3;
    Description = "Liquid refrigerant.";

    Properties = TYPE_LIQUID | PROP_NEUTPASS | PROP_DEADLY;

    // RFRG turns liquid at this same pressure of 2, so the two limits should be changed together.
    LowPressure = 2.0f;
    LowPressureTransition = PT_RFRG;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    GammaAbsorption = 20.0f;
    // One update for both forms of the refrigerant.
    Element::Update = &Element_RFRG::Update;
}

Element MakeElement_RFGL()
{
    return Element_RFGL();
}

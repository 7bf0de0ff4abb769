/*
 * Configures nitrogen ice by filling fields inherited from Element, then hands the result out by
 * value. It starts at 35 and turns into PT_LNTG at 63.1, so 28.1 degrees of warming melts it.
 */
#include "sim/elements/Element_NICE.h"

Element_NICE::Element_NICE()
{
    Identifier = "DEFAULT_PT_NICE";
    Name = "NICE";
    Colour = 0xc0e0ff;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 0.9f;
    Loss = 0.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = -0.0005f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 20;
    Weight = 100;
    Temperature = 35.0f;
    HeatConduct = 46;
    Description = "Nitrogen Ice. Very cold, will melt into LN2 when heated only slightly.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 63.1f;
    HighTemperatureTransition = PT_LNTG;

    GammaAbsorption = 10.0f;
}

// Returning by value slices the object to a plain Element, which loses nothing because the
// constructor writes inherited fields alone.
Element MakeElement_NICE()
{
    return Element_NICE();
}

/*
 * Describes a light, flammable powder that falls and drifts with the air. It has no update
 * function, and with no graphics function either, these values are all that it adds to the
 * simulation.
 */
#include "sim/elements/Element_DUST.h"

Element_DUST::Element_DUST()
{
    Identifier = "DEFAULT_PT_DUST";
    Name = "DUST";
    Colour = 0xFFE0A0;
    MenuVisible = 1;
    MenuSection = SC_ZOZUVES;
    Enabled = 1;

    Advection = 0.7f;
    AirDrag = 0.02f;
    AirLoss = 0.96f;
    Loss = 0.8f;
    Collision = 0.0f;
    Gravity = 0.1f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 1;
    Flammable = 10;
    Explosive = 0;
    Meltable = 0;
    Hardness = 30;
    PhotonReflectWavelengths = 0x3FFFFFC0;
    Weight = 85;
    Temperature = 295.15f;
    HeatConduct = 70;
    Description = "Very light dust. Flammable.";

    Properties = TYPE_PART | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    // The ordinary high-temperature transition above is NT, so the change to PT_GASEOUS is given
    // by these separate boiling fields, at 3300 K.
    BoilingPoint = 3300.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    GammaAbsorption = 30.0f;

    // Drawn flat in the element colour.
    Element::Graphics = nullptr;
}

Element MakeElement_DUST()
{
    return Element_DUST();
}

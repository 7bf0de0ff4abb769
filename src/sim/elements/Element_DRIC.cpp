/*
 * Describes a cold solid that turns into PT_CO2 when warmed. It has no callbacks, so the change
 * depends on the temperature limit and target set here.
 */
#include "sim/elements/Element_DRIC.h"

Element_DRIC::Element_DRIC()
{
    Identifier = "DEFAULT_PT_DRIC";
    Name = "DRIC";
    Colour = 0xe0e0e0;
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
    // New particles start 23 K below the 195.65 K limit. A start above it would put them past
    // their own transition from the outset.
    Temperature = 172.65f;
    HeatConduct = 2;
    Description = "Dry Ice, formed when CO2 is cooled.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 195.65f;
    HighTemperatureTransition = PT_CO2;

    GammaAbsorption = 20.0f;
}

Element MakeElement_DRIC()
{
    return Element_DRIC();
}

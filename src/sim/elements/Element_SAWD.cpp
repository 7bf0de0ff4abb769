/*
 * Sets up a light, flammable powder through settings alone, including a movement rule that keeps
 * other powders on top of it.
 */
#include "sim/elements/Element_SAWD.h"

Element_SAWD::Element_SAWD()
{
    Identifier = "DEFAULT_PT_SAWD";
    Name = "SAWD";
    Colour = 0xF0F0A0;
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
    // Lighter than the 35 of SLTW and SOAP, which lets it float on such liquids.
    Weight = 18;
    Temperature = 295.15f;
    HeatConduct = 70;
    Description = "Sawdust. Floats on water.";

    Properties = TYPE_PART | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    // With NT as the target, heat alone turns it into nothing else; burning is governed by
    // Flammable.
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    GammaAbsorption = 20.0f;

    // Drawn flat in the element colour.
    Element::Graphics = nullptr;

    // Sawdust settles as a floor: powders do not sink into it.
    Move.IntoByProperties = TYPE_PART;
    // The mask above picks the movers by property and this code is the outcome for them; 0 refuses
    // the move.
    Move.IntoByPropertiesCode = 0;
}

Element MakeElement_SAWD()
{
    return Element_SAWD();
}

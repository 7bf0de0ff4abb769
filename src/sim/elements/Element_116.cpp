/*
 * Fills in the record of a powder with no behaviour of its own, which MakeElement_116 hands to the
 * element table.
 */
#include "sim/elements/Element_116.h"

Element_116::Element_116()
{
    Identifier = "DEFAULT_PT_116";
    Name = "EQVE";
    Colour = 0xFFE0A0;
    MenuVisible = 0;
    MenuSection = SC_CRACKER2;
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
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 30;
    Weight = 85;
    Temperature = 295.15f;
    HeatConduct = 70;
    Description = "A failed shared velocity test.";

    Properties = TYPE_PART;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    // With a null Update the particle pass skips the behaviour call and goes on to motion.
    Element::Update = nullptr;
}

Element MakeElement_116()
{
    // Returned by value as Element, so a member added to the derived class would be cut off here.
    return Element_116();
}

/*
 * Describes a fixed solid that neither falls, burns nor melts and has no transition to another
 * type. It has no update of its own, so its behaviour rests on these values and on how other
 * elements treat it.
 */
#include "sim/elements/Element_DMND.h"

Element_DMND::Element_DMND()
{
    Identifier = "DEFAULT_PT_DMND";
    Name = "DMND";
    Colour = 0xccffff;
    MenuVisible = 1;
    MenuSection = SC_SPECIAL;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 0.9f;
    Loss = 0.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    // Toughness against DEST does not come from these values: Element_DEST::Update returns early
    // when it meets PT_DMND.
    Hardness = 0;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 186;
    Description = "Diamond. Indestructible.";

    Properties = TYPE_SOLID;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    BondBlocksAir = 1;
    GammaAbsorption = 1000.0f;
}

Element MakeElement_DMND()
{
    return Element_DMND();
}

/*
 * Fills in the settings of a solid that is left out of the menu and disabled, and that has no
 * update function. All four pressure and temperature limits lead to NT, so none of them names a
 * product.
 */
#include "sim/elements/Element_146.h"

Element_146::Element_146()
{
    Identifier = "DEFAULT_PT_146";
    Name = "BRAN";
    Colour = 0xCCCC00;
    MenuVisible = 0;
    MenuSection = SC_LIFE;
    Enabled = 0;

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
    Hardness = 0;
    Weight = 100;
    Temperature = 9000.0f;
    HeatConduct = 40;
    Description = "Brian 6 S6/B246/3";

    Properties = TYPE_SOLID | PROP_LIFE;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    Element::Update = nullptr;
}

// Returning by value copies just the Element part of the object, so whatever the constructor sets
// must live in fields of the base class.
Element MakeElement_146()
{
    return Element_146();
}

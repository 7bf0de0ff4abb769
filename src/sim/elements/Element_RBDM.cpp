/*
 * Defines RBDM, a conducting, explosive solid, by data alone, with no update or graphics function
 * set here.
 */
#include "sim/elements/Element_RBDM.h"

Element_RBDM::Element_RBDM()
{
    Identifier = "DEFAULT_PT_RBDM";
    Name = "RBDM";
    Colour = 0xCCCCCC;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Flammable = 1000;
    Explosive = 1;
    Meltable = 50;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 240;

    Description = "Rubidium. Explosive, especially on contact with water. Low melting point.";

    Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC;

    // It turns into PT_LRBD only 16.85 K above its starting temperature, so slight heating is
    // enough.
    HighTemperature = 312.0f;
    HighTemperatureTransition = PT_LRBD;

    GammaAbsorption = 20.0f;
}

Element MakeElement_RBDM()
{
    return Element_RBDM();
}

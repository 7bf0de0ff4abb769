/*
 * Configures nitroglycerin as a flammable, explosive liquid that becomes PT_FIRE at 673. Fields
 * not assigned here keep the values Element's own construction gave them.
 */
#include "sim/elements/Element_NITR.h"

Element_NITR::Element_NITR()
{
    Identifier = "DEFAULT_PT_NITR";
    Name = "NITR";
    Colour = 0x20E010;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    Advection = 0.5f;
    AirDrag = 0.02f;
    AirLoss = 0.92f;
    Loss = 0.97f;
    Gravity = 0.2f;
    Falldown = 2;
    Flammable = 1000;
    Explosive = 2;
    Hardness = 3;
    // Sets bits 14 to 18, five neighbouring wavelengths in a 30-bit mask.
    PhotonReflectWavelengths = 0x07C000;
    Weight = 23;
    Temperature = 295.15f;
    HeatConduct = 50;

    Description = "Nitroglycerin. Pressure sensitive explosive. Mix with CLST to make TNT.";

    Properties = TYPE_LIQUID | PROP_NEUTPASS;

    HighTemperature = 673.0f;
    HighTemperatureTransition = PT_FIRE;

    GammaAbsorption = 15.0f;
}

Element MakeElement_NITR()
{
    return Element_NITR();
}

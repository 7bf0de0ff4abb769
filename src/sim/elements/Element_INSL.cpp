/*
 * Sets up a solid with a HeatConduct of 0 and no PROP_CONDUCTS. Its Flammable of 7 means that
 * Element_LIGH can still set it on fire.
 */
#include "sim/elements/Element_INSL.h"

Element_INSL::Element_INSL()
{
    Identifier = "DEFAULT_PT_INSL";
    Name = "INSL";
    Colour = 0x9EA3B6;
    MenuVisible = 1;
    MenuSection = SC_ELEC;
    Enabled = 1;

    AirLoss = 0.95f;
    Loss = 0.0f;
    Flammable = 7;
    Hardness = 10;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Insulator, does not conduct heat and blocks electricity.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;
}

Element MakeElement_INSL()
{
    return Element_INSL();
}

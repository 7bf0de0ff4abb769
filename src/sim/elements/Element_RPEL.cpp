#include "sim/elements/Element_RPEL.h"

Element_RPEL::Element_RPEL()
{
    Identifier = "DEFAULT_PT_RPEL";
    Name = "RPEL";
    Colour = 0x99CC00;
    MenuVisible = 1;
    MenuSection = SC_FORCE;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 293.15f;
    HeatConduct = 0;
    Description = "Repels or attracts particles based on its temperature.";

    Properties = TYPE_SOLID | PROP_DRAWONCTYPE;
}

#include "sim/elements/Element_LIGH.h"

Element_LIGH::Element_LIGH()
{
    Identifier = "DEFAULT_PT_LIGH";
    Name = "LIGH";
    Colour = 0xFFFFC0;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;

    Description = "Lightning. Change the brush size to set the size of the lightning.";

    Properties = TYPE_SOLID;
}

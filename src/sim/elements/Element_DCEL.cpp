#include "sim/elements/Element_DCEL.h"

Element_DCEL::Element_DCEL()
{
    Identifier = "DEFAULT_PT_DCEL";
    Name = "DCEL";
    Colour = 0x99CC00;
    MenuVisible = 1;
    MenuSection = SC_FORCE;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Decelerator, slows down nearby elements.";
}

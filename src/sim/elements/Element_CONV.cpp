#include "sim/elements/Element_CONV.h"

Element_CONV::Element_CONV()
{
    Identifier = "DEFAULT_PT_CONV";
    Name = "CONV";
    Colour = 0x0AAB0A;
    MenuVisible = 1;
    MenuSection = SC_SPECIAL;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Converter. Converts everything into whatever it first touches.";

    Properties = TYPE_SOLID | PROP_DRAWONCTYPE | PROP_NOCTYPEDRAW;
}

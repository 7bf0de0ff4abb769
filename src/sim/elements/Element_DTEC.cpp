#include "sim/elements/Element_DTEC.h"

Element_DTEC::Element_DTEC()
{
    Identifier = "DEFAULT_PT_DTEC";
    Name = "DTEC";
    Colour = 0xFD9D18;
    MenuVisible = 1;
    MenuSection = SC_SENSOR;
    Enabled = 1;

    AirLoss = 0.96f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Detector, creates a spark when something with its ctype is nearby.";
}

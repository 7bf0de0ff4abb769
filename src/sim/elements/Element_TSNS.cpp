#include "sim/elements/Element_TSNS.h"
#include "sim/elements/Element_DTEC.h"

Element_TSNS::Element_TSNS()
{
    Identifier = "DEFAULT_PT_TSNS";
    Name = "TSNS";
    Colour = 0xFD00D5;
    MenuVisible = 1;
    MenuSection = SC_SENSOR;
    Enabled = 1;

    AirLoss = 0.96f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Temperature sensor, creates a spark when there's a nearby particle with a greater temperature.";
    Create = &Element_DTEC::create;
}

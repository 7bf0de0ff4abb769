#include "sim/elements/Element_ACEL.h"

Element_ACEL::Element_ACEL()
{
    Identifier = "DEFAULT_PT_ACEL";
    Name = "ACEL";
    Colour = 0x0099CC;
    MenuVisible = 1;
    MenuSection = SC_FORCE;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Accelerator, speeds up nearby elements.";
}

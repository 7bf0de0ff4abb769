#include "sim/elements/Element_FRAY.h"

Element_FRAY::Element_FRAY()
{
    Identifier = "DEFAULT_PT_FRAY";
    Name = "FRAY";
    Colour = 0x00BBFF;
    MenuVisible = 1;
    MenuSection = SC_FORCE;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 293.15f;
    HeatConduct = 0;
    Description = "Force Emitter. Pushes or pulls objects based on its temperature. Use like ARAY.";
}

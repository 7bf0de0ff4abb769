#include "sim/elements/Element_GPMP.h"
#include "sim/elements/Element_PUMP.h"

Element_GPMP::Element_GPMP()
{
    Identifier = "DEFAULT_PT_GPMP";
    Name = "GPMP";
    Colour = 0x0A3B3B;
    MenuVisible = 1;
    MenuSection = SC_POWERED;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    HeatConduct = 0;
    Description = "Gravity pump. Changes gravity to its temp when activated. (use HEAT/COOL)";
    Create = &Element_PUMP::create;
}

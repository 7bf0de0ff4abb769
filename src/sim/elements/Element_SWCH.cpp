#include "sim/elements/Element_SWCH.h"

Element_SWCH::Element_SWCH()
{
    Identifier = "DEFAULT_PT_SWCH";
    Name = "SWCH";
    Colour = 0x103B11;
    MenuVisible = 1;
    MenuSection = SC_ELEC;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Only conducts when switched on. (PSCN switches on, NSCN switches off)";
}

#include "sim/elements/Element_PVOD.h"

Element_PVOD::Element_PVOD()
{
    Identifier = "DEFAULT_PT_PVOD";
    Name = "PVOD";
    Colour = 0x792020;
    MenuVisible = 1;
    MenuSection = SC_POWERED;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Powered VOID. When activated, destroys entering particles.";
}

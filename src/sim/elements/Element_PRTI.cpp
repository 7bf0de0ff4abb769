#include "sim/elements/Element_PRTI.h"

Element_PRTI::Element_PRTI()
{
    Identifier = "DEFAULT_PT_PRTI";
    Name = "PRTI";
    Colour = 0xEB5917;
    MenuVisible = 1;
    MenuSection = SC_SPECIAL;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    HotAir = -0.005f;
    Hardness = 0;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Portal IN. Particles go in here. Also has temperature dependent channels. (same as WIFI)";
}

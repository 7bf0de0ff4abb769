#include "sim/elements/Element_PHOT.h"

Element_PHOT::Element_PHOT()
{
    Identifier = "DEFAULT_PT_PHOT";
    Name = "PHOT";
    Colour = 0xFFFFFF;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Collision = -0.99f;
    Hardness = 0;
    Weight = -1;
    Temperature = 1195.15f;
    HeatConduct = 251;

    Description = "Photons. Refracts through glass, scattered by quartz, and color-changed by different elements. Ignites flammable materials.";

    Properties = TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
}

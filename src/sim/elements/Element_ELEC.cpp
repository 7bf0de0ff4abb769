#include "sim/elements/Element_ELEC.h"

Element_ELEC::Element_ELEC()
{
    Identifier = "DEFAULT_PT_ELEC";
    Name = "ELEC";
    Colour = 0xDFEFFF;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Collision = -0.99f;
    Hardness = 0;
    Weight = -1;
    Temperature = 495.15f;
    HeatConduct = 251;

    Description = "Electrons. Sparks electronics, reacts with NEUT and WATR.";

    Properties = TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
}

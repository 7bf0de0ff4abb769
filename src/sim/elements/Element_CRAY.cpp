#include "sim/elements/Element_CRAY.h"

Element_CRAY::Element_CRAY()
{
    Identifier = "DEFAULT_PT_CRAY";
    Name = "CRAY";
    Colour = 0xBBFF00;
    MenuVisible = 1;
    MenuSection = SC_ELEC;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Particle Ray Emitter. Creates a beam of particles set by its ctype, with a range set by tmp.";
}

#include "sim/elements/Element_FILT.h"
#include "sim/Simulation.h"

Element_FILT::Element_FILT()
{
    Identifier = "DEFAULT_PT_FILT";
    Name = "FILT";
    Colour = 0x000056;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Filter for photons, changes the color.";

    Properties = TYPE_SOLID | PROP_LIFE_DEC | PROP_NOAMBHEAT;

    GammaAbsorption = 30.0f;
    Create = &Element_FILT::create;
}

void Element_FILT::create(Simulation *sim, int i, int, int, int, int v)
{
    Particle &part = sim->parts[i];
    part.tmp = v;
}

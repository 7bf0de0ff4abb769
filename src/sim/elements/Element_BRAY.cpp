#include "sim/elements/Element_BRAY.h"
#include "sim/Simulation.h"

Element_BRAY::Element_BRAY()
{
    Identifier = "DEFAULT_PT_BRAY";
    Name = "BRAY";
    Colour = 0xFFFFFF;
    // Ray points are made by ray emitters; the menu does not offer them.
    MenuVisible = 0;
    MenuSection = SC_ELEC;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Ray Point. Rays create points when they collide.";

    Properties = TYPE_SOLID | PROP_LIFE_DEC | PROP_LIFE_KILL;
    Create = &Element_BRAY::create;
}

void Element_BRAY::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 30;
}

#include "sim/elements/Element_FUSE.h"
#include "sim/Simulation.h"

Element_FUSE::Element_FUSE()
{
    Identifier = "DEFAULT_PT_FUSE";
    Name = "FUSE";
    Colour = 0x0A5706;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 20;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 200;

    Description = "Burns slowly. Ignites at somewhat high temperatures or with electricity.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;

    GammaAbsorption = 30.0f;
    Create = &Element_FUSE::create;
}

void Element_FUSE::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 50;
    part.tmp = 50;
}

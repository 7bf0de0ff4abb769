#include "sim/elements/Element_FSEP.h"
#include "sim/Simulation.h"

Element_FSEP::Element_FSEP()
{
    Identifier = "DEFAULT_PT_FSEP";
    Name = "FSEP";
    Colour = 0x63AD5F;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    Advection = 0.7f;
    AirDrag = 0.02f;
    AirLoss = 0.96f;
    Loss = 0.8f;
    Gravity = 0.1f;
    Falldown = 1;
    Weight = 70;
    Temperature = 295.15f;
    HeatConduct = 70;

    Description = "Fuse Zozuve. Burns slowly like FUSE.";

    Properties = TYPE_PART | PROP_NEUTPASS;

    GammaAbsorption = 30.0f;
    Create = &Element_FSEP::create;
}

void Element_FSEP::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 50;
}

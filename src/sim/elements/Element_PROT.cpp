#include "sim/elements/Element_PROT.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_PROT::Element_PROT()
{
    Identifier = "DEFAULT_PT_PROT";
    Name = "PROT";
    Colour = 0x990000;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Advection = 0.02f;
    Collision = -0.99f;
    Hardness = 0;
    Weight = -1;
    Temperature = 295.15f;
    HeatConduct = 61;

    Description = "Protons. Positively charged, remove sparks.";

    Properties = TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
    Create = &Element_PROT::create;
}

void Element_PROT::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    SetPolarVelocity(part, 2.0f, RandomSource().Between(0, 35) * 10);
    part.life = 680;
}

#include "sim/elements/Element_GAMMA.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_GAMMA::Element_GAMMA()
{
    Identifier = "DEFAULT_PT_GAMMA";
    Name = "GAMA";
    Colour = 0xFFFFFF;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Collision = -0.99f;
    Hardness = 0;
    Weight = -1;
    Temperature = 273.15f;
    HeatConduct = 0;

    Description = "Gamma rays, high penetration power.";

    Properties = TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
    Create = &Element_GAMMA::create;
}

void Element_GAMMA::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    RandomGenerator &rng = RandomSource();
    int a = rng.Between(0, 359);
    part.life = rng.Between(480, 959);
    SetPolarVelocity(part, 4.0f, a);
    part.temp = 473.15f;
}

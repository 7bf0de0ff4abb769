#include "sim/elements/Element_WARP.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_WARP::Element_WARP()
{
    Identifier = "DEFAULT_PT_WARP";
    Name = "WARP";
    Colour = 0x101010;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Advection = 0.8f;
    AirLoss = 0.9f;
    Loss = 0.7f;
    Collision = -0.1f;
    Diffusion = 3.0f;
    Weight = 1;
    Temperature = 295.15f;
    HeatConduct = 100;

    Description = "Displaces other elements.";

    Properties = TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL;
    Create = &Element_WARP::create;
}

void Element_WARP::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    RandomGenerator &rng = RandomSource();
    part.life = rng.Between(70, 164);
}

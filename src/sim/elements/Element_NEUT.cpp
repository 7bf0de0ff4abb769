#include "sim/elements/Element_NEUT.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_NEUT::Element_NEUT()
{
    Identifier = "DEFAULT_PT_NEUT";
    Name = "NEUT";
    Colour = 0x20E0FF;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Advection = 0.015f;
    Collision = -0.99f;
    Diffusion = 0.01f;
    Hardness = 0;
    Weight = -1;
    Temperature = 299.15f;
    HeatConduct = 60;

    Description = "Neutrons. Interact with matter in odd ways.";

    Properties = TYPE_ENERGY;
    Create = &Element_NEUT::create;
}

void Element_NEUT::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    RandomGenerator &rng = RandomSource();
    float s = float(rng.Between(128, 255)) * 0.007874016f;
    SetPolarVelocity(part, s, rng.Between(0, 359));
    part.life = rng.Between(480, 959);
    part.tmp2 = 1;
}

#include "sim/elements/Element_CFLM.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_CFLM::Element_CFLM()
{
    // The cold flame keeps its historic identifier, which saves and scripts still use.
    Identifier = "DEFAULT_PT_HFLM";
    Name = "CFLM";
    Colour = 0x8080FF;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    Advection = 0.9f;
    AirDrag = 0.04f;
    AirLoss = 0.97f;
    Loss = 0.2f;
    Gravity = -0.1f;
    HotAir = 0.0005f;
    Hardness = 1;
    Weight = 2;
    Temperature = 0.0f;
    HeatConduct = 88;

    Description = "Sub-zero flame.";

    Properties = TYPE_GAS | PROP_NEUTPASS | PROP_LIFE_DEC | PROP_LIFE_KILL;
    Create = &Element_CFLM::create;
}

void Element_CFLM::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    RandomGenerator &rng = RandomSource();
    part.life = rng.Between(50, 199);
}

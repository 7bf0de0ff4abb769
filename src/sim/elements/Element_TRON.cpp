#include "sim/elements/Element_TRON.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_TRON::Element_TRON()
{
    Identifier = "DEFAULT_PT_TRON";
    Name = "TRON";
    Colour = 0xA9FF00;
    MenuVisible = 1;
    MenuSection = SC_SPECIAL;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 0.9f;
    Loss = 0.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 0;
    Weight = 100;
    Temperature = 0.0f;
    HeatConduct = 40;
    Description = "Smart particles, Travels in straight lines and avoids obstacles. Grows with time.";

    Properties = TYPE_SOLID | PROP_LIFE_DEC | PROP_LIFE_KILL;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;
    Create = &Element_TRON::create;
}

void Element_TRON::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    RandomGenerator &rng = RandomSource();
    int r = rng.Between(0, 359);
    int d = rng.Between(0, 3);
    part.tmp = (r << 7) | (d << 5) | 1;
    part.tmp2 = 4;
    part.life = 5;
}

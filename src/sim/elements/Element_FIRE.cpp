#include "sim/elements/Element_FIRE.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_FIRE::Element_FIRE()
{
    Identifier = "DEFAULT_PT_FIRE";
    Name = "FIRE";
    Colour = 0xFF1000;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    Advection = 0.9f;
    AirDrag = 0.04f;
    AirLoss = 0.97f;
    Loss = 0.2f;
    Gravity = -0.1f;
    HotAir = 0.001f;
    Falldown = 1;
    Hardness = 1;
    Weight = 2;
    Temperature = 695.15f;
    HeatConduct = 88;

    Description = "Ignites flammable materials. Heats air.";

    Properties = TYPE_GAS | PROP_NEUTPASS | PROP_LIFE_DEC | PROP_LIFE_KILL;

    HighTemperature = 9999.0f;
    HighTemperatureTransition = PT_PLSM;

    GammaAbsorption = 10.0f;
    Create = &Element_FIRE::create;
}

void Element_FIRE::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    RandomGenerator &rng = RandomSource();
    part.life = rng.Between(120, 169);
}

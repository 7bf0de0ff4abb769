#include "sim/elements/Element_GRVT.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_GRVT::Element_GRVT()
{
    Identifier = "DEFAULT_PT_GRVT";
    Name = "GRVT";
    Colour = 0x00EE76;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Collision = -0.99f;
    Hardness = 1;
    Weight = -1;
    Temperature = 295.15f;
    HeatConduct = 61;

    Description = "Gravitons. Create Newtonian Gravity.";

    Properties = TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
    Create = &Element_GRVT::create;
}

void Element_GRVT::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    RandomGenerator &rng = RandomSource();
    int a = rng.Between(0, 359);
    part.life = rng.Between(250, 449);
    SetPolarVelocity(part, 2.0f, a);
}

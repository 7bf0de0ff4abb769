#include "sim/elements/Element_ELEC.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_ELEC::Element_ELEC()
{
    Identifier = "DEFAULT_PT_ELEC";
    Name = "ELEC";
    Colour = 0xDFEFFF;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Collision = -0.99f;
    Hardness = 0;
    Weight = -1;
    Temperature = 495.15f;
    HeatConduct = 251;

    Description = "Electrons. Sparks electronics, reacts with NEUT and WATR.";

    Properties = TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
    Create = &Element_ELEC::create;
}

void Element_ELEC::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    SetPolarVelocity(part, 2.0f, RandomSource().Between(0, 359));
    part.life = 680;
}

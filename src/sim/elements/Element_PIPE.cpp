#include "sim/elements/Element_PIPE.h"
#include "sim/Simulation.h"

Element_PIPE::Element_PIPE()
{
    Identifier = "DEFAULT_PT_PIPE";
    Name = "PIPE";
    Colour = 0x444444;
    MenuVisible = 1;
    MenuSection = SC_FORCE;
    Enabled = 1;

    AirLoss = 0.95f;
    Loss = 0.0f;
    Hardness = 0;
    Weight = 100;
    HeatConduct = 0;
    Description = "PIPE, moves particles around. Once the BRCK generates, erase some for the exit. Then the PIPE generates and is usable.";

    Properties = TYPE_SOLID | PROP_NEUTPASS | PROP_LIFE_DEC;

    HighPressure = 10.0f;
    HighPressureTransition = PT_BRMT;

    GammaAbsorption = 50.0f;
    Create = &Element_PIPE::create;
}

void Element_PIPE::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 60;
}

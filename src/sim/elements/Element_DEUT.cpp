#include "sim/elements/Element_DEUT.h"
#include "sim/Simulation.h"

Element_DEUT::Element_DEUT()
{
    Identifier = "DEFAULT_PT_DEUT";
    Name = "DEUT";
    Colour = 0x00153F;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Advection = 0.6f;
    AirDrag = 0.01f;
    AirLoss = 0.98f;
    Loss = 0.95f;
    Gravity = 0.1f;
    Falldown = 2;
    Hardness = 20;
    Weight = 31;
    Temperature = 293.15f;
    HeatConduct = 251;

    Description = "Deuterium oxide. Volume changes with temp, radioactive with neutrons.";

    Properties = TYPE_LIQUID | PROP_NEUTPASS;

    GammaAbsorption = 15.0f;
    Create = &Element_DEUT::create;
}

void Element_DEUT::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 10;
}

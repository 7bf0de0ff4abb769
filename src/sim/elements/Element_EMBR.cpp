#include "sim/elements/Element_EMBR.h"
#include "sim/Simulation.h"

Element_EMBR::Element_EMBR()
{
    Identifier = "DEFAULT_PT_EMBR";
    Name = "EMBR";
    Colour = 0xFFF288;
    MenuVisible = 0;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    Advection = 0.4f;
    AirDrag = 0.001f;
    AirLoss = 0.99f;
    Loss = 0.9f;
    Gravity = 0.07f;
    Falldown = 1;
    Hardness = 20;
    Weight = 30;
    Temperature = 773.15f;
    HeatConduct = 29;

    Description = "Sparks. Formed by explosions.";

    Properties = TYPE_PART | PROP_LIFE_DEC | PROP_LIFE_KILL | PROP_SPARKSETTLE;
    Create = &Element_EMBR::create;
}

void Element_EMBR::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 50;
}

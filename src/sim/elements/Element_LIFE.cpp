#include "sim/elements/Element_LIFE.h"
#include "sim/Simulation.h"

Element_LIFE::Element_LIFE()
{
    Identifier = "DEFAULT_PT_LIFE";
    Name = "LIFE";
    Colour = 0x0CAC00;
    MenuVisible = 0;
    MenuSection = SC_LIFE;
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
    Temperature = 9000.0f;
    HeatConduct = 40;
    Description = "Game Of Life! B3/S23";

    Properties = TYPE_SOLID | PROP_LIFE;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    Update = nullptr;
    Create = &Element_LIFE::create;
}

void Element_LIFE::create(Simulation *sim, int i, int, int, int, int v)
{
    // Variants outside the rule table leave the particle without a rule.
    if (v <= 23 && v >= -1)
    {
        Particle &part = sim->parts[i];
        part.ctype = v;
        part.tmp = sim->lifeRules[(v + 1) * LIFE_RULE_COLUMNS + LIFE_RULE_STATES] - 1;
    }
}

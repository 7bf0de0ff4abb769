#include "sim/elements/Element_EXOT.h"
#include "sim/Simulation.h"

Element_EXOT::Element_EXOT()
{
    Identifier = "DEFAULT_PT_EXOT";
    Name = "EXOT";
    Colour = 0x247BFE;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Advection = 0.3f;
    AirDrag = 0.02f;
    AirLoss = 0.95f;
    Loss = 0.8f;
    Gravity = 0.15f;
    HotAir = 0.0003f;
    Falldown = 2;
    Hardness = 2;
    Weight = 46;
    Temperature = 293.15f;
    HeatConduct = 250;

    Description = "Exotic matter. Explodes with excess exposure to electrons. Has many other odd reactions.";

    Properties = TYPE_LIQUID | PROP_NEUTPASS;

    GammaAbsorption = 100.0f;
    Create = &Element_EXOT::create;
}

void Element_EXOT::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 1000;
    part.tmp = 244;
}

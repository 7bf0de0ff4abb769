#include "sim/elements/Element_FRZW.h"
#include "sim/Simulation.h"

Element_FRZW::Element_FRZW()
{
    Identifier = "DEFAULT_PT_FRZW";
    Name = "FRZW";
    Colour = 0x1020C0;
    MenuVisible = 1;
    MenuSection = SC_CRACKER2;  // hidden: forms only from melting FRZZ and by spreading
    Enabled = 1;

    Advection = 0.6f;
    AirDrag = 0.01f;
    AirLoss = 0.98f;
    Loss = 0.95f;
    Collision = 0.0f;
    Gravity = 0.1f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 2;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 20;
    Weight = 30;
    Temperature = 120.0f;
    HeatConduct = 29;
    Description = "Freeze water. Hybrid liquid formed when Freeze zozuve melts.";

    Properties = TYPE_LIQUID | PROP_NEUTPASS | PROP_LIFE_DEC;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = 53.0f;
    LowTemperatureTransition = PT_ICEI;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    GammaAbsorption = 20.0f;
    Create = &Element_FRZW::create;
}

void Element_FRZW::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 100;
}

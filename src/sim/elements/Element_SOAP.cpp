#include "sim/elements/Element_SOAP.h"
#include "sim/Simulation.h"

Element_SOAP::Element_SOAP()
{
    Identifier = "DEFAULT_PT_SOAP";
    Name = "SOAP";
    Colour = 0xF5F5DC;
    MenuVisible = 1;
    MenuSection = SC_LIQUID;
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
    Weight = 35;
    Temperature = 293.15f;
    HeatConduct = 29;
    Description = "Soap. Creates bubbles, washes off deco color, and cures virus.";

    Properties = TYPE_LIQUID | PROP_NEUTPENETRATE | PROP_LIFE_DEC | PROP_GAMMAPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    GammaAbsorption = 20.0f;
    Create = &Element_SOAP::create;
}

void Element_SOAP::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.tmp = -1;
    part.tmp2 = -1;
}

#include "sim/elements/Element_MERC.h"
#include "sim/Simulation.h"

Element_MERC::Element_MERC()
{
    Identifier = "DEFAULT_PT_MERC";
    Name = "MERC";
    Colour = 0x8C8285;
    MenuVisible = 1;
    MenuSection = SC_LIQUID;
    Enabled = 1;

    Advection = 0.4f;
    AirDrag = 0.04f;
    AirLoss = 0.94f;
    Loss = 0.8f;
    Collision = 0.0f;
    Gravity = 0.3f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 2;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 20;
    Weight = 60;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Mercury. Volume changes with temperature, Conductive.";

    Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTABSORB | PROP_LIFE_DEC | PROP_GAMMAPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    BoilingPoint = 630.15f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    BoilingLatentHeat = 75.0f;
    GammaAbsorption = 120.0f;
    Create = &Element_MERC::create;
}

void Element_MERC::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.tmp = 10;
}

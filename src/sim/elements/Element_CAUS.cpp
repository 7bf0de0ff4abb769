#include "sim/elements/Element_CAUS.h"
#include "sim/Simulation.h"

Element_CAUS::Element_CAUS()
{
    Identifier = "DEFAULT_PT_CAUS";
    Name = "CAUS";
    Colour = 0x80FFA0;
    MenuVisible = 1;
    MenuSection = SC_GAS;
    Enabled = 1;

    Advection = 2.0f;
    AirDrag = 0.0f;
    AirLoss = 0.99f;
    Loss = 0.3f;
    Collision = -0.1f;
    Gravity = 0.0f;
    Diffusion = 1.5f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 0;
    Weight = 1;
    Temperature = 295.15f;
    HeatConduct = 70;
    Description = "Caustic Gas, acts like ACID.";

    Properties = TYPE_GAS | PROP_NEUTPASS | PROP_DEADLY;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    GammaAbsorption = 10.0f;
    Create = &Element_CAUS::create;
}

void Element_CAUS::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 75;
}

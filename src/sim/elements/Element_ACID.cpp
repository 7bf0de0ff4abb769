#include "sim/elements/Element_ACID.h"
#include "sim/Simulation.h"

Element_ACID::Element_ACID()
{
    Identifier = "DEFAULT_PT_ACID";
    Name = "ACID";
    Colour = 0xED55FF;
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
    Flammable = 40;
    Explosive = 0;
    Meltable = 0;
    Hardness = 0;
    PhotonReflectWavelengths = 0x1FE001FE;
    Weight = 10;
    Temperature = 295.15f;
    HeatConduct = 34;
    Description = "Dissolves almost everything.";

    Properties = TYPE_LIQUID | PROP_DEADLY;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    GammaAbsorption = 15.0f;
    Create = &Element_ACID::create;
}

void Element_ACID::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 75;
}

#include "sim/elements/Element_QRTZ.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_QRTZ::Element_QRTZ()
{
    Identifier = "DEFAULT_PT_QRTZ";
    Name = "QRTZ";
    Colour = 0xaadddd;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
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
    Temperature = 295.15f;
    HeatConduct = 3;
    Description = "Quartz, breakable mineral. Conducts but becomes brittle at lower temperatures.";

    Properties = TYPE_SOLID | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_LIFE_DEC;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 2573.15f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 5000.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 15.6f;
    BoilingLatentHeat = 420.0f;
    GammaAbsorption = 40.0f;
    Create = &Element_QRTZ::create;
}

void Element_QRTZ::create(Simulation *sim, int i, int x, int y, int, int)
{
    Particle &part = sim->parts[i];
    part.pavg[1] = sim->pressure[y / CELL][x / CELL];
    part.tmp2 = RandomSource().Between(0, 10);
}

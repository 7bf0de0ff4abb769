#include "sim/elements/Element_CLST.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_CLST::Element_CLST()
{
    Identifier = "DEFAULT_PT_CLST";
    Name = "CLST";
    Colour = 0xE4A4A4;
    MenuVisible = 1;
    MenuSection = SC_ZOZUVES;
    Enabled = 1;

    Advection = 0.7f;
    AirDrag = 0.02f;
    AirLoss = 0.94f;
    Loss = 0.95f;
    Collision = 0.0f;
    Gravity = 0.2f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 1;
    Flammable = 0;
    Explosive = 0;
    Meltable = 2;
    Hardness = 2;
    Weight = 55;
    Temperature = 295.15f;
    HeatConduct = 70;
    Description = "Clay dust. Produces paste when mixed with water.";

    Properties = TYPE_PART | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 1256.0f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 3300.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    GammaAbsorption = 30.0f;
    Create = &Element_CLST::create;
}

void Element_CLST::create(Simulation *sim, int i, int, int, int, int)
{
    sim->parts[i].tmp = RandomSource().Between(0, 6);
}

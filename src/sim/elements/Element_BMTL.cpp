#include "sim/elements/Element_BMTL.h"

Element_BMTL::Element_BMTL()
{
    Identifier = "DEFAULT_PT_BMTL";
    Name = "BMTL";
    Colour = 0x505070;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    Advection = 0.4f;
    AirDrag = 0.04f;
    AirLoss = 0.94f;
    Loss = 0.95f;
    Collision = -0.1f;
    Gravity = 0.3f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 1;
    Flammable = 0;
    Explosive = 0;
    Meltable = 1;
    Hardness = 1;
    Weight = 42;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Breakable metal. Common conductive building material, can melt and break under pressure.";

    Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_LIFE_DEC;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 1.0f;
    HighPressureTransition = ST;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 1273.0f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 2743.15f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 28.9f;
    BoilingLatentHeat = 634.3f;
    BondStrength = 20.0f;
    BondBlocksAir = 1;
    GammaAbsorption = 100.0f;
}

#include "sim/elements/Element_GOLD.h"

Element_GOLD::Element_GOLD()
{
    Identifier = "DEFAULT_PT_GOLD";
    Name = "GOLD";
    Colour = 0xdcad2c;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    Advection = 0.2f;
    AirDrag = 0.04f;
    AirLoss = 0.94f;
    Loss = 0.95f;
    Collision = -0.1f;
    Gravity = 0.5f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 1;
    Flammable = 0;
    Explosive = 0;
    Meltable = 1;
    Hardness = 0;
    PhotonReflectWavelengths = 0x3c038100;
    Weight = 87;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Corrosion resistant metal, will reverse corrosion of iron.";

    Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 1337.0f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 3000.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 6.3f;
    BoilingLatentHeat = 172.0f;
    BondStrength = 5.0f;
    BondBlocksAir = 1;
    BreaksUnderPressure = 1;
    GammaAbsorption = 200.0f;
}

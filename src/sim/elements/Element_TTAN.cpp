/*
 * Fills in the settings of titanium, a conducting solid for which this constructor installs no
 * update or drawing function. Of its low and high threshold pairs only HighTemperature names an
 * element: lava at 1941, with gas following from 3560.15.
 */
#include "sim/elements/Element_TTAN.h"

Element_TTAN::Element_TTAN()
{
    Identifier = "DEFAULT_PT_TTAN";
    Name = "TTAN";
    Colour = 0x909090;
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
    Hardness = 50;
    Weight = 25;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Titanium. Higher melting temperature than most other metals, blocks all air pressure.";

    // PROP_CONDUCTS matters to Element_VIBR::Update as well: late in its countdown it turns a
    // conducting neighbour whose life is 0 into a spark.
    Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_LIFE_DEC;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 1941.0f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 3560.15f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 15.0f;
    BoilingLatentHeat = 421.0f;
    BondStrength = 30.0f;
    BondBlocksAir = 1;
    BreaksUnderPressure = 1;
    GammaAbsorption = 50.0f;
}

Element MakeElement_TTAN()
{
    return Element_TTAN();
}

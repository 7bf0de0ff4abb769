#include "sim/elements/Element_BRMT.h"

Element_BRMT::Element_BRMT()
{
    Identifier = "DEFAULT_PT_BRMT";
    Name = "BRMT";
    Colour = 0x705060;
    MenuVisible = 1;
    MenuSection = SC_ZOZUVES;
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
    Meltable = 2;
    Hardness = 2;
    Weight = 90;
    Temperature = 295.15f;
    HeatConduct = 211;
    Description = "Broken metal. Created when iron rusts or when metals break from pressure.";

    Properties = TYPE_PART | PROP_CONDUCTS | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_LIFE_DEC;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 1273.0f;
    HighTemperatureTransition = ST;  // LAVA, with a rule of its own for broken tungsten

    BoilingPoint = 2743.15f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    GammaAbsorption = 75.0f;
}

/*
 * Fills in the settings of a heavy glass powder that has no update or drawing function of its own.
 * Its behaviour comes from these values alone.
 */
#include "sim/elements/Element_BGLA.h"

Element_BGLA::Element_BGLA()
{
    Identifier = "DEFAULT_PT_BGLA";
    Name = "BGLA";
    Colour = 0x606060;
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
    Meltable = 5;
    Hardness = 0;
    Weight = 90;
    Temperature = 295.15f;
    HeatConduct = 150;
    Description = "Broken Glass, heavy particles formed when glass breaks under pressure. Meltable. Bagels.";

    Properties = TYPE_PART | PROP_NEUTPASS | PROP_HOT_GLOW;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    // The one limit here with a product: above 1973 it becomes PT_LAVA, while the other three lead
    // to NT.
    HighTemperature = 1973.0f;
    HighTemperatureTransition = PT_LAVA;

    // Boiling lies well above melting, at 3300 against 1973, and costs far more latent heat, 420
    // against 15.6.
    BoilingPoint = 3300.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 15.6f;
    BoilingLatentHeat = 420.0f;
    GammaAbsorption = 30.0f;
}

Element MakeElement_BGLA()
{
    return Element_BGLA();
}

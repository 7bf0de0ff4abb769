/*
 * Sets up the powder form of quartz, which shares its creation, update and drawing with QRTZ. Its
 * own numbers make it fall and melt into lava at 2573.15. A change to the QRTZ functions therefore
 * changes the powder as well.
 */
#include "sim/elements/Element_PQRT.h"
#include "sim/elements/Element_QRTZ.h"

Element_PQRT::Element_PQRT()
{
    Identifier = "DEFAULT_PT_PQRT";
    Name = "PQRT";
    Colour = 0x88BBBB;
    MenuVisible = 1;
    MenuSection = SC_ZOZUVES;
    Enabled = 1;

    Advection = 0.4f;
    AirDrag = 0.04f;
    AirLoss = 0.94f;
    Loss = 0.95f;
    Collision = -0.1f;
    Gravity = 0.27f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 1;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 0;
    Weight = 90;
    Temperature = 295.15f;
    HeatConduct = 3;
    Description = "Zozuveed quartz, broken form of QRTZ.";

    Properties = TYPE_PART | PROP_NEUTPASS | PROP_HOT_GLOW;

    // The pressure limits and the low temperature carry NT, so they lead to no other element;
    // melting is the transition that names one here.
    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 2573.15f;
    HighTemperatureTransition = PT_LAVA;

    // Boiling lies above the melting point, so heating passes through lava first.
    BoilingPoint = 5000.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 15.6f;
    BoilingLatentHeat = 420.0f;
    GammaAbsorption = 40.0f;
    Element::Create = &Element_QRTZ::Create;
    Element::Update = &Element_QRTZ::Update;
    Element::Graphics = &Element_QRTZ::Graphics;
}

Element MakeElement_PQRT()
{
    return Element_PQRT();
}

/*
 * Defines noble gas through constants alone: a light, fast-spreading gas that conducts and has
 * phase data reaching from near absolute zero to plasma.
 */
#include "sim/elements/Element_NBLE.h"

Element_NBLE::Element_NBLE()
{
    Identifier = "DEFAULT_PT_NBLE";
    Name = "NBLE";
    Colour = 0xEB4917;
    MenuVisible = 1;
    MenuSection = SC_GAS;
    Enabled = 1;

    Advection = 1.0f;
    AirDrag = 0.01f;
    AirLoss = 0.99f;
    Loss = 0.3f;
    Collision = -0.1f;
    Gravity = 0.0f;
    Diffusion = 0.75f;
    HotAir = 0.001f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 1;
    PhotonReflectWavelengths = 0x3FFF8000;
    Weight = 1;
    Temperature = 297.15f;
    HeatConduct = 106;
    Description = "Noble Gas. Diffuses and conductive. Ionizes into plasma when introduced to electricity.";

    Properties = TYPE_GAS | PROP_CONDUCTS | PROP_LIFE_DEC;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    // NT here leaves the gas without a fixed temperature limit; its phase changes rest on the
    // points below instead.
    HighTemperatureTransition = NT;

    IonizationPoint = 20000.0f;
    // Element_LIQUID::Update reads this and MeltingLatentHeat when a liquid carries NBLE as its
    // ctype. The value must stay above 0, or that liquid could never freeze.
    MeltingPoint = 0.95f;
    PhaseThreshold = 4.222f;
    MeltingLatentHeat = 0.5f;
    BoilingLatentHeat = 2.1f;
    GammaAbsorption = 5.0f;
}

Element MakeElement_NBLE()
{
    return Element_NBLE();
}

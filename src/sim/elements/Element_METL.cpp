/*
 * Defines the basic metal through constants alone: a conducting solid that passes neutrons, melts
 * to PT_LAVA above 1273 K and has its own boiling data for the molten state.
 */
#include "sim/elements/Element_METL.h"

Element_METL::Element_METL()
{
    Identifier = "DEFAULT_PT_METL";
    Name = "METL";
    Colour = 0x404060;
    MenuVisible = 1;
    MenuSection = SC_ELEC;
    Enabled = 1;

    Advection = 0.4f;
    AirDrag = 0.04f;
    AirLoss = 0.94f;
    Loss = 0.95f;
    Collision = -0.1f;
    Gravity = 0.3f;
    Falldown = 1;
    Meltable = 1;
    Hardness = 1;
    Weight = 40;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "The basic conductor. Meltable.";

    Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_LIFE_DEC;

    HighTemperature = 1273.0f;
    HighTemperatureTransition = PT_LAVA;

    // The boiling point lies well above the melting limit of 1273 K, and the ionization point
    // above both, so the phases follow one another in order as the metal heats up.
    BoilingPoint = 3000.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 28.9f;
    BoilingLatentHeat = 634.3f;
    BondStrength = 20.0f;
    BondBlocksAir = 1;
    BreaksUnderPressure = 1;
    GammaAbsorption = 100.0f;
}

Element MakeElement_METL()
{
    return Element_METL();
}

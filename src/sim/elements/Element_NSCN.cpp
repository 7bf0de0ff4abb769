/*
 * Configures N-type silicon as a conducting solid with a ladder of heat thresholds: lava at 1687,
 * PT_GASEOUS at 3000 and ionization at 9999. Those limits must stay in rising order for the stages
 * to follow one another.
 */
#include "sim/elements/Element_NSCN.h"

Element_NSCN::Element_NSCN()
{
    Identifier = "DEFAULT_PT_NSCN";
    Name = "NSCN";
    Colour = 0x505080;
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
    // An empty mask: no wavelength is marked as reflected. Removing the line would bring back the
    // inherited value.
    PhotonReflectWavelengths = 0;
    Weight = 40;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "N-Type Silicon, Will not transfer current to P-Type Silicon.";

    Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_LIFE_DEC;

    HighTemperature = 1687.0f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 3000.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 28.9f;
    BoilingLatentHeat = 634.3f;
    BondStrength = 10.0f;
    BondBlocksAir = 1;
    BreaksUnderPressure = 1;
    GammaAbsorption = 75.0f;
}

Element MakeElement_NSCN()
{
    return Element_NSCN();
}

/*
 * Sets up P-type silicon as a conducting solid through property values alone; the constructor
 * installs no update or drawing function of its own.
 */
#include "sim/elements/Element_PSCN.h"

Element_PSCN::Element_PSCN()
{
    Identifier = "DEFAULT_PT_PSCN";
    Name = "PSCN";
    Colour = 0x805050;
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
    PhotonReflectWavelengths = 0;
    Weight = 40;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "P-Type Silicon, Will transfer current to any conductor.";

    Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_LIFE_DEC;

    // The heat limits rise in order: lava at 1687, boiling at 3000, ionization at 9999. Keep that
    // order when changing one, so that each stage can be reached.
    HighTemperature = 1687.0f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 3000.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    BondStrength = 10.0f;
    BondBlocksAir = 1;
    BreaksUnderPressure = 1;
    GammaAbsorption = 75.0f;
}

Element MakeElement_PSCN()
{
    return Element_PSCN();
}

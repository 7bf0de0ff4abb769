#include "sim/elements/Element_URAN.h"
#include "sim/Simulation.h"

Element_URAN::Element_URAN()
{
    Identifier = "DEFAULT_PT_URAN";
    Name = "URAN";
    Colour = 0x707020;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Advection = 0.2f;
    AirDrag = 0.04f;
    AirLoss = 0.94f;
    Loss = 0.95f;
    Collision = -0.1f;
    Gravity = 0.5f;
    Falldown = 1;
    Hardness = 0;
    PhotonReflectWavelengths = 0x3FC000;
    Weight = 85;
    Temperature = 325.15f;
    HeatConduct = 251;

    Description = "Uranium. Heavy, fissile particles.";

    Properties = TYPE_SOLID | PROP_NEUTPASS | PROP_RADIOACTIVE;

    HighTemperature = 1405.15f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 4404.15f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 8.5f;
    BoilingLatentHeat = 477.0f;
    BondStrength = 10.0f;
    BondBlocksAir = 1;
    BreaksUnderPressure = 1;
    GammaAbsorption = 200.0f;
    StateFormUpdate = 1;
    Create = &Element_URAN::create;
}

void Element_URAN::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.tmp = 0x80000;
}

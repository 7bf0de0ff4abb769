#include "sim/elements/Element_COAL.h"
#include "sim/Simulation.h"

Element_COAL::Element_COAL()
{
    Identifier = "DEFAULT_PT_COAL";
    Name = "COAL";
    Colour = 0x222222;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 20;
    PhotonReflectWavelengths = 0x000000;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 200;

    Description = "Coal, Burns very slowly. Gets red when hot.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;

    BoilingPoint = 4600.0f;
    BoilingTransition = PT_LAVA;
    IonizationPoint = 9999.0f;
    GammaAbsorption = 30.0f;
    Create = &Element_COAL::create;
}

void Element_COAL::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 110;
    part.tmp = 50;
}

#include "sim/elements/Element_TUNG.h"
#include "sim/Simulation.h"

Element_TUNG::Element_TUNG()
{
    Identifier = "DEFAULT_PT_TUNG";
    Name = "TUNG";
    Colour = 0x505050;
    MenuVisible = 1;
    MenuSection = SC_ELEC;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Meltable = 1;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Tungsten. Brittle metal with a very high melting point.";

    Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_LIFE_DEC;

    // No HighTemperatureTransition: tungsten melts in its own update, which reads this threshold.
    HighTemperature = 3695.0f;

    BoilingPoint = 5828.15f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 18.4f;
    BoilingLatentHeat = 480.0f;
    GammaAbsorption = 200.0f;
    Create = &Element_TUNG::create;
}

void Element_TUNG::create(Simulation *sim, int i, int x, int y, int, int)
{
    sim->parts[i].pavg[1] = sim->pressure[y / CELL][x / CELL];
}

#include "sim/elements/Element_H2.h"

Element_H2::Element_H2()
{
    Identifier = "DEFAULT_PT_H2";
    Name = "HYGN";
    Colour = 0x5070FF;
    MenuVisible = 1;
    MenuSection = SC_GAS;
    Enabled = 1;

    Advection = 2.0f;
    AirLoss = 0.99f;
    Loss = 0.3f;
    Collision = -0.1f;
    Diffusion = 2.0f;
    Hardness = 0;
    Weight = 1;
    Temperature = 295.15f;
    HeatConduct = 251;

    Description = "Hydrogen. Combusts with OXYG to make WATR. Undergoes fusion at high temperature and pressure.";

    Properties = TYPE_GAS | PROP_NEUTPASS;

    IonizationPoint = 9999.0f;
    MeltingPoint = 13.95f;
    PhaseThreshold = 20.271f;
    MeltingLatentHeat = 10.0f;
    BoilingLatentHeat = 8.0f;
    GammaAbsorption = 5.0f;
}

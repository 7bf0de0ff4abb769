/*
 * Defines liquid oxygen through constants alone: a highly flammable liquid that turns into PT_O2
 * above 90.2 K.
 */
#include "sim/elements/Element_LO2.h"

Element_LO2::Element_LO2()
{
    Identifier = "DEFAULT_PT_LO2";
    Name = "LOXY";
    Colour = 0x80A0EF;
    MenuVisible = 1;
    MenuSection = SC_LIQUID;
    Enabled = 1;

    Advection = 0.6f;
    AirDrag = 0.01f;
    AirLoss = 0.98f;
    Loss = 0.95f;
    Gravity = 0.1f;
    Falldown = 2;
    Flammable = 5000;
    Hardness = 0;
    Weight = 30;
    // Starts about 10 K under the boiling limit below, so a little heat from a neighbour is enough
    // to turn it to gas.
    Temperature = 80.0f;
    HeatConduct = 70;

    Description = "Liquid Oxygen. Very cold. Reacts with fire.";

    Properties = TYPE_LIQUID | PROP_NEUTPASS;

    HighTemperature = 90.2f;
    HighTemperatureTransition = PT_O2;

    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 1.4f;
    BoilingLatentHeat = 21.3f;
    GammaAbsorption = 10.0f;
}

Element MakeElement_LO2()
{
    return Element_LO2();
}

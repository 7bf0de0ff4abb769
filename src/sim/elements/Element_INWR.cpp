/*
 * Describes a conducting solid through settings alone, with no Update of its own. Its melting
 * limit of 1687 into PT_LAVA is the same as that of IRON, and its boiling point of 3000 lies well
 * above it.
 */
#include "sim/elements/Element_INWR.h"

Element_INWR::Element_INWR()
{
    Identifier = "DEFAULT_PT_INWR";
    Name = "INWR";
    Colour = 0x544141;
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
    Description = "Insulated Wire. Doesn't conduct to metal or semiconductors.";

    Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC;

    HighTemperature = 1687.0f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 3000.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
}

Element MakeElement_INWR()
{
    return Element_INWR();
}

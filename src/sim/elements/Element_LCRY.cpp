#include "sim/elements/Element_LCRY.h"

Element_LCRY::Element_LCRY()
{
    Identifier = "DEFAULT_PT_LCRY";
    Name = "LCRY";
    Colour = 0x505050;
    MenuVisible = 1;
    MenuSection = SC_POWERED;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Liquid Crystal. Changes colour when charged. (PSCN Charges, NSCN Discharges)";

    HighTemperature = 1273.0f;
    HighTemperatureTransition = PT_BGLA;

    IonizationPoint = 9999.0f;
}

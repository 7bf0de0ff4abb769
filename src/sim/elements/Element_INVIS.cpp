#include "sim/elements/Element_INVIS.h"

Element_INVIS::Element_INVIS()
{
    Identifier = "DEFAULT_PT_INVIS";
    Name = "INVS";
    Colour = 0x00CCCC;
    MenuVisible = 1;
    MenuSection = SC_SENSOR;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 15;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 164;
    Description = "Invisible to particles while under pressure.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;
}

#include "sim/elements/Element_INST.h"

Element_INST::Element_INST()
{
    Identifier = "DEFAULT_PT_INST";
    Name = "INST";
    Colour = 0x404039;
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
    Description = "Instantly conducts, PSCN to charge, NSCN to take.";

    // No PROP_CONDUCTS: the spark rules recognise INST by its id and flood it whole.
    Properties = TYPE_SOLID | PROP_LIFE_DEC;
}

Element MakeElement_INST()
{
    return Element_INST();
}

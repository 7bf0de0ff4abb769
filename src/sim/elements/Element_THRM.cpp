/*
 * Describes thermite through property values alone: it hooks in no Update or Graphics of its own,
 * so its behaviour follows from these numbers and from simulation rules that name its type.
 */
#include "sim/elements/Element_THRM.h"

Element_THRM::Element_THRM()
{
    Identifier = "DEFAULT_PT_THRM";
    Name = "THRM";
    Colour = 0xA08090;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    Advection = 0.4f;
    AirDrag = 0.04f;
    AirLoss = 0.94f;
    Loss = 0.95f;
    Collision = -0.1f;
    Gravity = 0.3f;
    Falldown = 1;
    Meltable = 2;
    Hardness = 2;
    Weight = 90;
    Temperature = 295.15f;
    HeatConduct = 211;

    Description = "Thermite. Burns at extremely high temperature.";

    Properties = TYPE_PART | PROP_NEUTPASS;

    GammaAbsorption = 100.0f;
}

Element MakeElement_THRM()
{
    return Element_THRM();
}

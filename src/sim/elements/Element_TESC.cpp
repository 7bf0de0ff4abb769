/*
 * Defines a conducting solid that keeps the value given at its creation in tmp.
 */
#include "sim/elements/Element_TESC.h"
#include <algorithm>
#include "sim/Simulation.h"

Element_TESC::Element_TESC()
{
    Identifier = "DEFAULT_PT_TESC";
    Name = "TESC";
    Colour = 0x707040;
    MenuVisible = 1;
    MenuSection = SC_ELEC;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Tesla coil! Creates lightning when sparked.";

    Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;
    Element::Create = &Element_TESC::Create;
}

Element MakeElement_TESC()
{
    return Element_TESC();
}

void Element_TESC::Create(Simulation *sim, int i, int, int, int, int v)
{
    Particle &part = sim->parts[i];
    // Only the upper end is limited: 500 is stored as 300, 40 stays 40 and -1 stays -1.
    part.tmp = std::min(v, 300);
}

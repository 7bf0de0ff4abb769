/*
 * Describes the electrode, a conducting solid whose creation is counted so that
 * Element_ETRD::NearestSparkable can skip its search when none is idle.
 */
#include "sim/elements/Element_ETRD.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"

Element_ETRD::Element_ETRD()
{
    Identifier = "DEFAULT_PT_ETRD";
    Name = "ETRD";
    Colour = 0x404040;
    MenuVisible = 1;
    MenuSection = SC_ELEC;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Electrode. Creates a surface that allows Plasma arcs. (Use sparingly)";

    Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC;
    Element::Create = &Element_ETRD::Create;
}

Element MakeElement_ETRD()
{
    return Element_ETRD();
}

void Element_ETRD::Create(Simulation *sim, int, int, int, int, int)
{
    // No validity check is needed: while etrdCountValid is false, the next full scan overwrites
    // this number.
    sim->Internals().etrdIdleCount++;
}

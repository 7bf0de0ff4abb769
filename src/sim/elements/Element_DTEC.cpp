#include "sim/elements/Element_DTEC.h"
#include "sim/Simulation.h"

Element_DTEC::Element_DTEC()
{
    Identifier = "DEFAULT_PT_DTEC";
    Name = "DTEC";
    Colour = 0xFD9D18;
    MenuVisible = 1;
    MenuSection = SC_SENSOR;
    Enabled = 1;

    AirLoss = 0.96f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Detector, creates a spark when something with its ctype is nearby.";
    Create = &Element_DTEC::create;
}

void Element_DTEC::create(Simulation *sim, int i, int, int, int, int)
{
    sim->parts[i].tmp2 = 2;
}

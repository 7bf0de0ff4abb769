#include "sim/elements/Element_PUMP.h"
#include "sim/Simulation.h"

Element_PUMP::Element_PUMP()
{
    Identifier = "DEFAULT_PT_PUMP";
    Name = "PUMP";
    Colour = 0x0A0A3B;
    MenuVisible = 1;
    MenuSection = SC_POWERED;
    Enabled = 1;

    AirLoss = 0.95f;
    Loss = 0.0f;
    Hardness = 10;
    Weight = 100;
    HeatConduct = 0;
    Description = "Pressure pump. Changes pressure to its temp when activated. (use HEAT/COOL).";
    Create = &Element_PUMP::create;
}

void Element_PUMP::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 10;
}

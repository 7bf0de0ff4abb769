/*
 * Configures the white hole and makes each one subtract mass from the gravity map, the opposite
 * sign to an attracting body.
 */
#include "sim/elements/Element_NWHL.h"
#include "core/Numeric.h"
#include "sim/Simulation.h"

Element_NWHL::Element_NWHL()
{
    Identifier = "DEFAULT_PT_NWHL";
    Name = "WHOL";
    Colour = 0xFFFFFF;
    MenuVisible = 1;
    MenuSection = SC_SPECIAL;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 0;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 186;

    Description = "White hole, pushes away other particles with gravity. (Requires Newtonian gravity)";

    Properties = TYPE_SOLID;

    Element::Update = &Element_NWHL::Update;
}

Element MakeElement_NWHL()
{
    return Element_NWHL();
}

int Element_NWHL::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    const int strength = parts[i].tmp;
    // The result stays within 0.1 and 51.2: tmp 5000 gives 5.0, while 50 is raised to 0.1.
    const float mass = strength ? ClampFloat(float(strength) * 0.001f, 0.1f, 51.2f) : 0.1f;
    // Subtracting in place lets several holes in one cell add up.
    sim->gravMap[(y / CELL) * CELL_COLUMNS + x / CELL] -= mass;
    return 0;
}

/*
 * Makes a black hole out of two maps: Create marks its pixel in blackHoleMap, and Update adds its
 * mass to the coarser gravMap on each call.
 */
#include "sim/elements/Element_NBHL.h"
#include "core/Numeric.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"

Element_NBHL::Element_NBHL()
{
    Identifier = "DEFAULT_PT_NBHL";
    Name = "BHOL";
    Colour = 0x202020;
    MenuVisible = 1;
    MenuSection = SC_SPECIAL;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 0;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 186;

    Description = "Black hole, sucks in particles using gravity. (Requires Newtonian gravity)";

    Properties = TYPE_SOLID;
    Element::Create = &Element_NBHL::Create;

    Element::Update = &Element_NBHL::Update;

    // Everything falls in.
    Move.IntoCode = 1;
}

Element MakeElement_NBHL()
{
    return Element_NBHL();
}

void Element_NBHL::Create(Simulation *sim, int, int x, int y, int, int)
{
    sim->Internals().blackHoleMap[y][x] = 1;
}

int Element_NBHL::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    const int strength = parts[i].tmp;
    // A tmp of 5000 gives a mass of 5.0. Anything from 100 down, negatives included, gives the
    // minimum of 0.1, and anything from 51200 up gives 51.2.
    const float mass = strength ? ClampFloat(float(strength) * 0.001f, 0.1f, 51.2f) : 0.1f;
    // Pixel coordinates are divided down to a gravity cell. Adding rather than assigning lets
    // several holes in one cell pull together.
    sim->gravMap[(y / CELL) * CELL_COLUMNS + x / CELL] += mass;
    return 0;
}

/*
 * Sets up a powered element that writes gravity from its temperature. Switching is shared with
 * Element_PUMP, which supplies Create, decides whether a particle runs this frame, spreads power
 * and gives the level that Graphics draws.
 */
#include "sim/elements/Element_GPMP.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_PUMP.h"

Element_GPMP::Element_GPMP()
{
    Identifier = "DEFAULT_PT_GPMP";
    Name = "GPMP";
    Colour = 0x0A3B3B;
    MenuVisible = 1;
    MenuSection = SC_POWERED;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    HeatConduct = 0;
    Description = "Gravity pump. Changes gravity to its temp when activated. (use HEAT/COOL)";
    Element::Create = &Element_PUMP::Create;

    Element::Update = &Element_GPMP::Update;
    Element::Graphics = &Element_GPMP::Graphics;
}

Element MakeElement_GPMP()
{
    return Element_GPMP();
}

int Element_GPMP::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    if (!Element_PUMP::RunsThisFrame(self))
        return 0;
    // The map is row-major by cell, and this assignment replaces the cell's earlier value. 0
    // degrees Celsius gives no gravity, 283.15 K gives 2, and colder particles give negative
    // values.
    sim->gravMap[(y / CELL) * CELL_COLUMNS + x / CELL] = (self.temp - 273.15f) * 0.2f;
    Element_PUMP::SpreadPower(parts, pmap, x, y, self);
    return 0;
}

int Element_GPMP::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *, int *, int *, int *colG,
                           int *colB, int *, int *, int *, int *)
{
    const int power = Element_PUMP::Power(*cpart);
    *colG += 19 * power;
    *colB += 19 * power;
    return 0;
}

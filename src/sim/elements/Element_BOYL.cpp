/*
 * Sets up a gas that turns its heat into air pressure and reacts with water and oxygen. Each
 * update pulls the pressure of the seven cells at and around the particle towards a hundredth of
 * its temperature, then scans the adjacent pixels for WATR and O2.
 */
#include "sim/elements/Element_BOYL.h"
#include <cmath>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_BOYL::Element_BOYL()
{
    Identifier = "DEFAULT_PT_BOYL";
    Name = "BOYL";
    Colour = 0x0A3200;
    MenuVisible = 1;
    MenuSection = SC_GAS;
    Enabled = 1;

    Advection = 1.0f;
    AirDrag = 0.01f;
    AirLoss = 0.99f;
    Loss = 0.3f;
    Collision = -0.1f;
    Gravity = 0.0f;
    Diffusion = 0.18f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 1;
    Weight = 1;
    Temperature = 297.15f;
    HeatConduct = 42;
    Description = "Boyle, variable pressure gas. Expands when heated.";

    Properties = TYPE_GAS | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;
    Element::Update = &Element_BOYL::Update;
}

Element MakeElement_BOYL()
{
    return Element_BOYL();
}

int Element_BOYL::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    const int cx = x / CELL, cy = y / CELL;
    // Takes column then row, the reverse of the grid's own index order, and returns a reference so
    // that assignments reach the grid.
    auto pressure = [&](int px, int py) -> float & { return sim->pressure[py][px]; };
    // The pressure is drawn towards the temperature. A temperature that is not a number (a script's)
    // would spread into the air; it leaves the air alone.
    const float h = 0.01f * self.temp;
    if (std::isfinite(h))
    {
        // The particle's own cell and those directly above and below are only ever raised, never
        // drawn down.
        const int rising[3][2] = {{cx, cy}, {cx, cy + 1}, {cx, cy - 1}};
        for (const auto &c : rising)
        {
            float &p = pressure(c[0], c[1]);
            // Moves a thousandth of the gap per update: at 1000 K h is 10, so a cell at pressure 0
            // rises to 0.01.
            if (h > p)
                p = p + (h - p) * 0.001f;
        }
        // These four cells follow the target both ways, so a cold particle lowers their pressure
        // as well.
        const int both[4][2] = {{cx + 1, cy}, {cx + 1, cy + 1}, {cx - 1, cy}, {cx - 1, cy - 1}};
        for (const auto &c : both)
        {
            float &p = pressure(c[0], c[1]);
            p = p + (h - p) * 0.001f;
        }
    }
    ScanNeighbours(pmap, x, y, 1, [&](int r, int dx, int dy) {
        const int rt = TYP(r);
        if (rt == PT_WATR)
        {
            if (rng.Chance(1, 30))
                sim->ChangePartType(ID(r), x + dx, y + dy, PT_FOG);
        }
        else if (rt == PT_O2 && rng.Chance(1, 9))
        {
            // The oxygen is used up and this particle itself becomes the water, so two particles
            // leave one behind, along with a pressure jump of 4 in the cell.
            sim->KillPart(ID(r));
            sim->ChangePartType(i, x, y, PT_WATR);
            pressure(cx, cy) += 4.0f;
        }
        return false;
    });
    return 0;
}

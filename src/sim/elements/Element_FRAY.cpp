/*
 * Throws a straight line of force away from each adjacent spark. Update takes the strength from
 * the emitter's temp and the reach from its tmp, then ForceTarget picks what is hit at each
 * position and AddVelocity moves it. Nothing is stored in the emitter between updates.
 */
#include "sim/elements/Element_FRAY.h"
#include <algorithm>
#include <cmath>
#include "sim/Simulation.h"
#include "sim/elements/ForceTarget.h"
#include "sim/elements/NeighbourScan.h"

Element_FRAY::Element_FRAY()
{
    Identifier = "DEFAULT_PT_FRAY";
    Name = "FRAY";
    Colour = 0x00BBFF;
    MenuVisible = 1;
    MenuSection = SC_FORCE;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 293.15f;
    HeatConduct = 0;
    Description = "Force Emitter. Pushes or pulls objects based on its temperature. Use like ARAY.";

    Element::Update = &Element_FRAY::Update;
}

Element MakeElement_FRAY()
{
    return Element_FRAY();
}

int Element_FRAY::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    const Particle &self = parts[i];
    // The line never outlasts the field, so a range beyond its width is the same as the width.
    const int range = self.tmp > 0 ? std::min(self.tmp, XRES) : 10;
    // Positive above 273.15 and negative below, so heat pushes and cold pulls: the default 293.15
    // gives 2.0, 263.15 gives -1.0.
    const double force = (double(self.temp) - 273.15) * 0.1;
    // A NaN or infinite force would spread into the velocity of whatever the line hits.
    if (!std::isfinite(force))
        return 0;
    ScanNeighbours(pmap, x, y, 1, [&](int r, int rx, int ry) {
        if (TYP(r) != PT_SPRK)
            return false;
        // rx and ry point at the spark, so subtracting them walks the opposite way. The default
        // range of 10 runs k from 1 to 11.
        for (int k = 1; k <= range + 1; k++)
        {
            const int nx = x - rx * k, ny = y - ry * k;
            if (!Simulation::InField(nx, ny))
                break;
            if (Particle *p = ForceTarget(sim, nx, ny, 0, TYPE_SOLID))
                AddVelocity(*p, double(-rx) * force, double(-ry) * force);
        }
        return false;
    });
    return 0;
}

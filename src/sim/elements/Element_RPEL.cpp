/*
 * Sets up a solid that pushes or pulls randomly chosen particles around it, with a force taken
 * from its own temperature. Each Update makes 11 draws in a square reaching 10 pixels each way.
 */
#include "sim/elements/Element_RPEL.h"
#include <cmath>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/ForceTarget.h"

Element_RPEL::Element_RPEL()
{
    Identifier = "DEFAULT_PT_RPEL";
    Name = "RPEL";
    Colour = 0x99CC00;
    MenuVisible = 1;
    MenuSection = SC_FORCE;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 293.15f;
    HeatConduct = 0;
    Description = "Repels or attracts particles based on its temperature.";

    Properties = TYPE_SOLID | PROP_DRAWONCTYPE;

    Element::Update = &Element_RPEL::Update;
}

Element MakeElement_RPEL()
{
    return Element_RPEL();
}

int Element_RPEL::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    const Particle &self = parts[i];
    // Zero at 273.15, positive (repelling) above and negative (attracting) below: the default
    // 293.15 gives 2.0, while 253.15 gives -2.0.
    const double force = (double(self.temp) - 273.15) * 0.1;
    for (int k = 0; k < 11; k++)
    {
        const int rx = rng.Between(-10, 10);
        const int ry = rng.Between(-10, 10);
        const int nx = x + rx, ny = y + ry;
        // A draw outside the field or on the particle's own pixel is used up, not repeated.
        if (!Simulation::InField(nx, ny) || (!rx && !ry))
            continue;
        Particle *p = ForceTarget(sim, nx, ny, 0, TYPE_SOLID);
        // A temperature that is no number pushes nothing; the draws stay as they are.
        if (p && (self.ctype == 0 || self.ctype == p->type) && std::isfinite(force))
            AddVelocity(*p, force * FloatSign(float(rx)), force * FloatSign(float(ry)));
    }
    return 0;
}

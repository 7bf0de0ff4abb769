#include "sim/elements/Element_PHOT.h"
#include <cmath>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_FILT.h"

Element_PHOT::Element_PHOT()
{
    Identifier = "DEFAULT_PT_PHOT";
    Name = "PHOT";
    Colour = 0xFFFFFF;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Collision = -0.99f;
    Hardness = 0;
    Weight = -1;
    Temperature = 1195.15f;
    HeatConduct = 251;

    Description = "Photons. Refracts through glass, scattered by quartz, and color-changed by different elements. Ignites flammable materials.";

    Properties = TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
    Create = &Element_PHOT::create;
}

void Element_PHOT::create(Simulation *sim, int i, int x, int y, int, int)
{
    Particle &part = sim->parts[i];
    RandomGenerator &rng = RandomSource();
    float a = float(rng.Between(0, 7)) * 0.7854f;
    part.life = 680;
    part.ctype = 0x3FFFFFFF;
    part.vx = 3.0f * std::cos(a);
    part.vy = 3.0f * std::sin(a);
    int f = sim->pmap[y][x];
    if (TYP(f) == PT_FILT)
        part.ctype = Element_FILT::InteractWavelengths(sim->parts[ID(f)], 0x3FFFFFFF);
}

/*
 * Models a cold liquid that converts adjacent water to its own type and in time turns to ice.
 * Create starts life at 100, PROP_LIFE_DEC runs it down, and Update reads it to set the freezing
 * odds. The spreading scan comes first, so a particle that freezes in an update has still had its
 * chance to spread.
 */
#include "sim/elements/Element_FRZW.h"
#include <algorithm>
#include <climits>
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_FRZW::Element_FRZW()
{
    Identifier = "DEFAULT_PT_FRZW";
    Name = "FRZW";
    Colour = 0x1020C0;
    MenuVisible = 1;
    MenuSection = SC_CRACKER2;  // hidden: forms only from melting FRZZ and by spreading
    Enabled = 1;

    Advection = 0.6f;
    AirDrag = 0.01f;
    AirLoss = 0.98f;
    Loss = 0.95f;
    Collision = 0.0f;
    Gravity = 0.1f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 2;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 20;
    Weight = 30;
    Temperature = 120.0f;
    HeatConduct = 29;
    Description = "Freeze water. Hybrid liquid formed when Freeze zozuve melts.";

    Properties = TYPE_LIQUID | PROP_NEUTPASS | PROP_LIFE_DEC;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = 53.0f;
    LowTemperatureTransition = PT_ICEI;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    GammaAbsorption = 20.0f;
    Element::Create = &Element_FRZW::Create;
    Element::Update = &Element_FRZW::Update;
}

Element MakeElement_FRZW()
{
    return Element_FRZW();
}

void Element_FRZW::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 100;
}

int Element_FRZW::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    ScanNeighbours(pmap, x, y, 1, [&](int r, int dx, int dy) {
        // Each adjacent water gets its own 1 in 14 draw. Returning false keeps the scan going, so
        // several can convert in one update.
        if (TYP(r) == PT_WATR && rng.Chance(1, 14))
            sim->ChangePartType(ID(r), x + dx, y + dy, PT_FRZW);
        return false;
    });

    // The chance to freeze grows as the countdown runs out; a spent countdown adds a flat chance.
    bool freezes = false;
    if (self.life == 0)
        freezes = rng.Chance(1, 192);
    if (!freezes)
    {
        // A life above 100 gives no chance; a wild negative one a certain freeze, not an overflow.
        const long long odds = 100LL - self.life;
        // The odds are 100 - life in 50000: life 100 gives none, life 40 gives 60, and life 0
        // gives 100, a 1 in 500 draw taken after the flat 1 in 192 has failed.
        freezes = rng.Chance(int(std::min<long long>(odds, INT_MAX)), 50000);
    }
    if (freezes)
    {
        // On true the update ends at once and the slot is left alone; ctype and temp are written
        // only after a false result.
        if (sim->ChangePartType(i, x, y, PT_ICEI))
            return 1;
        self.ctype = PT_FRZW;
        // From the default 120 the drop of 200 would go below zero, so it stops at 0.
        self.temp = ClampFloat(self.temp - 200.0f, 0.0f, 99999.0f);
    }
    return 0;
}

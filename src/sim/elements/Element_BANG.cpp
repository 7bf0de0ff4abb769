/*
 * Explodes a connected block of TNT in stages kept in tmp: 0 waits for heat or a spark or flame
 * next to it, 1 spreads the trigger through the block, 2 is a delay of one update, and a higher
 * value goes off. Going off raises the air pressure and leaves fire, smoke, an ember or nothing in
 * the particle's place.
 */
#include "sim/elements/Element_BANG.h"
#include <cstddef>
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_BANG::Element_BANG()
{
    Identifier = "DEFAULT_PT_BANG";
    Name = "TNT";
    Colour = 0xC05050;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 88;

    Description = "TNT, explodes all at once.";

    Properties = TYPE_SOLID | PROP_NEUTPENETRATE | PROP_GAMMAPASS;
    Element::Update = &Element_BANG::Update;
}

Element MakeElement_BANG()
{
    return Element_BANG();
}

int Element_BANG::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    switch (self.tmp)
    {
    case 0:
        if (self.temp >= 673.0f)
            self.tmp = 1;
        else
            ScanNeighbours(pmap, x, y, 1, [&](int r, int, int) {
                const int rt = TYP(r);
                if (rt == PT_SPRK || rt == PT_FIRE || rt == PT_PLSM || rt == PT_LIGH)
                    self.tmp = 1;
                return false;
            });
        return 0;
    case 1:
        // The flood starts from the particle that the map holds for this cell. One that shares the
        // cell but is not in the map skips it and only moves itself on.
        if (ID(pmap[y][x]) == i)
        {
            // The whole connected block goes off together.
            static const FieldInfo tmpField{"tmp", FieldTypeInt, long(offsetof(Particle, tmp))};
            sim->FloodProperty(x, y, tmpField, 2, FieldTypeInt);
        }
        self.tmp = 2;
        return 0;
    case 2:
        self.tmp = 3;
        return 0;
    default:
        break;
    }

    // Kept in a local because the new particle is created over this one, and its temperature is
    // derived from the old one: 295.15 gives fire or smoke at 25021.
    const float t0 = self.temp;
    sim->pressure[y / CELL][x / CELL] += 0.5f;
    self.tmp = 0;
    // Fire and smoke get 1/6 each. The ember roll is reached in the other 2/3 of cases, which
    // makes it 2/45, and the remaining 28/45, about 62 %, just vanish.
    if (rng.Chance(1, 3))
    {
        int p;
        if (rng.Chance(1, 2))
            p = sim->CreatePart(i, x, y, PT_FIRE);
        else
        {
            p = sim->CreatePart(i, x, y, PT_SMKE);
            if (p >= 0)
                parts[p].life = rng.Between(500, 549);
        }
        if (p >= 0)
            parts[p].temp = ClampFloat(t0 + 24725.85f, 0.0f, 99999.0f);
        return 1;
    }
    if (rng.Chance(1, 15))
    {
        const int p = sim->CreatePart(i, x, y, PT_EMBR);
        if (p >= 0)
        {
            Particle &ember = parts[p];
            ember.tmp = 0;
            ember.life = 50;
            ember.temp = ClampFloat(t0 + 33059.85f, 0.0f, 99999.0f);
            ember.vx = float(rng.Between(-10, 10));
            ember.vy = float(rng.Between(-10, 10));
        }
        return 1;
    }
    sim->KillPart(i);
    return 1;
}

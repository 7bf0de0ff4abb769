/*
 * Keeps a cord inert until fire reaches it, then burns it off in a few updates. Create gives the
 * particle its burn time in life. Update leaves tmp at 0 until an igniting neighbour sets it, and
 * from the next update on it throws out embers or fire and counts life down. A cord near its end
 * lights the next one, so the flame creeps along a line of particles.
 */
#include "sim/elements/Element_IGNT.h"
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_IGNT::Element_IGNT()
{
    Identifier = "DEFAULT_PT_IGNT";
    Name = "IGNC";
    Colour = 0xC0B050;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 88;

    Description = "Ignition cord. Burns slowly with fire and sparks.";

    Properties = TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_KILL | PROP_SPARKSETTLE | PROP_GAMMAPASS;

    HighTemperature = 673.0f;
    HighTemperatureTransition = PT_FIRE;
    Element::Create = &Element_IGNT::Create;
    Element::Update = &Element_IGNT::Update;
}

Element MakeElement_IGNT()
{
    return Element_IGNT();
}

void Element_IGNT::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    // Enough for three burning updates: life goes 3, 2, 1, 0, and a neighbouring cord can catch
    // fire while it stands at 1.
    part.life = 3;
}

int Element_IGNT::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    if (!self.tmp)
    {
        ScanNeighbours(pmap, x, y, 1, [&](int r, int, int) {
            const int rt = TYP(r);
            // A cord passes the fire on in its last burning update.
            if (rt == PT_FIRE || rt == PT_SPRK || rt == PT_PLSM || rt == PT_LIGH ||
                (rt == PT_IGNT && parts[ID(r)].life == 1))
                self.tmp = 1;
            return false;
        });
        return 0;
    }
    if (self.life <= 0)
        return 0;
    if (rng.Chance(2, 3))
    {
        const int dy = rng.Between(-1, 1);
        const int dx = rng.Between(-1, 1);
        // The random offset covers the particle's own cell and the eight around it. A negative
        // index means that no ember was made, yet life still drops.
        const int p = sim->CreatePart(-1, x + dx, y + dy, PT_EMBR);
        if (p >= 0)
        {
            Particle &ember = parts[p];
            ember.tmp = 0;
            ember.life = 30;
            ember.vx = float(rng.Between(-10, 10));
            ember.vy = float(rng.Between(-10, 10));
            ember.temp = ClampFloat(self.temp + 126.85f, 0.0f, 99999.0f);
        }
    }
    else
    {
        const int dy = rng.Between(-1, 1);
        const int dx = rng.Between(-1, 1);
        sim->CreatePart(-1, x + dx, y + dy, PT_FIRE);
    }
    self.life--;
    return 0;
}

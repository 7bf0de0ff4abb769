/*
 * Solid fuse with two separate countdowns, both created at 50 and started by a drop to 39. Sparks
 * or heat start life, which ends in plasma; pressure starts tmp, which ends with the fuse
 * crumbling into FSEP. Update handles life first, so burning out wins if both have run down.
 * BurnOut and SpitPlasma are static so that Element_FSEP can use them too.
 */
#include "sim/elements/Element_FUSE.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_FUSE::Element_FUSE()
{
    Identifier = "DEFAULT_PT_FUSE";
    Name = "FUSE";
    Colour = 0x0A5706;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 20;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 200;

    Description = "Burns slowly. Ignites at somewhat high temperatures or with electricity.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;

    GammaAbsorption = 30.0f;
    Element::Create = &Element_FUSE::Create;
    Element::Update = &Element_FUSE::Update;
}

Element MakeElement_FUSE()
{
    return Element_FUSE();
}

void Element_FUSE::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 50;
    part.tmp = 50;
}

int Element_FUSE::BurnOut(Simulation *sim, int i, int x, int y)
{
    const int p = sim->CreatePart(i, x, y, PT_PLSM);
    // A negative index means no plasma was made, so there is no slot to write.
    if (p >= 0)
        sim->parts[p].life = 50;
    return 1;
}

void Element_FUSE::SpitPlasma(Simulation *sim, int x, int y)
{
    RandomGenerator &rng = sim->rng;
    // Both offsets may be 0, which aims at the fuse's own position. The order of the two draws
    // decides which position a given random sequence yields.
    const int dy = rng.Between(-1, 1);
    const int dx = rng.Between(-1, 1);
    const int p = sim->CreatePart(-1, x + dx, y + dy, PT_PLSM);
    if (p >= 0)
        sim->parts[p].life = 50;
}

int Element_FUSE::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    if (self.life <= 0)
        return BurnOut(sim, i, x, y);
    if (self.life < 40)
    {
        self.life--;
        if (rng.Chance(1, 100))
            SpitPlasma(sim, x, y);
    }

    // Pressure is needed only to start the crumbling. From 39 the last branch counts tmp down even
    // after the pressure has gone, and 0 swaps the fuse for FSEP in the same slot.
    if (sim->pressure[y / CELL][x / CELL] > 2.7f && self.tmp > 40)
        self.tmp = 39;
    else if (self.tmp <= 0)
    {
        sim->CreatePart(i, x, y, PT_FSEP);
        return 1;
    }
    else if (self.tmp < 40)
        self.tmp--;

    ScanNeighbours(pmap, x, y, 2, [&](int r, int, int) {
        if (TYP(r) == PT_SPRK)
        {
            // A spark lights the fuse without a draw, while heat needs 1 in 20 per neighbour
            // scanned. The test for life above 40 keeps a burning fuse from being set back to 39.
            if (self.life > 40)
                self.life = 39;
        }
        else if (self.temp >= 973.15f)
        {
            // Drawn whatever the fuse's state.
            if (rng.Chance(1, 20) && self.life > 40)
                self.life = 39;
        }
        return false;
    });
    return 0;
}

/*
 * Powder form of the fuse, with life as its whole state: 50 when created, 39 once lit, then down
 * by one per update until it burns out. It shares BurnOut and SpitPlasma with Element_FUSE, but
 * throws plasma ten times as often.
 */
#include "sim/elements/Element_FSEP.h"
#include "core/RandomGenerator.h"
#include "sim/elements/Element_FUSE.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_FSEP::Element_FSEP()
{
    Identifier = "DEFAULT_PT_FSEP";
    Name = "FSEP";
    Colour = 0x63AD5F;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    Advection = 0.7f;
    AirDrag = 0.02f;
    AirLoss = 0.96f;
    Loss = 0.8f;
    Gravity = 0.1f;
    Falldown = 1;
    Weight = 70;
    Temperature = 295.15f;
    HeatConduct = 70;

    Description = "Fuse Zozuve. Burns slowly like FUSE.";

    Properties = TYPE_PART | PROP_NEUTPASS;

    GammaAbsorption = 30.0f;
    Element::Create = &Element_FSEP::Create;
    Element::Update = &Element_FSEP::Update;
}

Element MakeElement_FSEP()
{
    return Element_FSEP();
}

void Element_FSEP::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 50;
}

int Element_FSEP::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    // Tested before the countdown: a powder lit at 39 reaches 0 after 39 burning updates and turns
    // to plasma on the next.
    if (self.life <= 0)
        return Element_FUSE::BurnOut(sim, i, x, y);
    if (self.life < 40)
    {
        // Update does the counting itself, as Properties has no PROP_LIFE_DEC.
        self.life--;
        if (rng.Chance(1, 10))
            Element_FUSE::SpitPlasma(sim, x, y);
        return 0;
    }
    ScanNeighbours(pmap, x, y, 2, [&](int r, int, int) {
        // The heat test sits inside the scan, so a hot grain draws once per neighbour scanned.
        // After life drops to 39, the life test stops further draws.
        if ((TYP(r) == PT_SPRK || self.temp >= 673.15f) && self.life > 40 && rng.Chance(1, 15))
            self.life = 39;
        return false;
    });
    return 0;
}

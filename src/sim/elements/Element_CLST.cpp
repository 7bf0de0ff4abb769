/*
 * A clay powder that reacts with what lies within two cells of it. Create gives each grain a
 * random tmp, which Graphics turns into a lighter or darker shade. Update hands ScanNeighbours a
 * callback that mixes the grain with water into paste, sets it off together with PT_NITR, or pulls
 * it towards other clay by changing its velocity.
 */
#include "sim/elements/Element_CLST.h"
#include <algorithm>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_CLST::Element_CLST()
{
    Identifier = "DEFAULT_PT_CLST";
    Name = "CLST";
    Colour = 0xE4A4A4;
    MenuVisible = 1;
    MenuSection = SC_ZOZUVES;
    Enabled = 1;

    Advection = 0.7f;
    AirDrag = 0.02f;
    AirLoss = 0.94f;
    Loss = 0.95f;
    Collision = 0.0f;
    Gravity = 0.2f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 1;
    Flammable = 0;
    Explosive = 0;
    Meltable = 2;
    Hardness = 2;
    Weight = 55;
    Temperature = 295.15f;
    HeatConduct = 70;
    Description = "Clay dust. Produces paste when mixed with water.";

    Properties = TYPE_PART | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 1256.0f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 3300.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    GammaAbsorption = 30.0f;
    Element::Create = &Element_CLST::Create;
    Element::Update = &Element_CLST::Update;
    Element::Graphics = &Element_CLST::Graphics;
}

Element MakeElement_CLST()
{
    return Element_CLST();
}

void Element_CLST::Create(Simulation *sim, int i, int, int, int, int)
{
    sim->parts[i].tmp = sim->rng.Between(0, 6);
}

int Element_CLST::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    // The scan goes on after a replacement and acts on whatever particle now holds this slot.
    Particle &self = parts[i];
    ScanNeighbours(pmap, x, y, 2, [&](int r, int dx, int dy) {
        switch (TYP(r))
        {
        case PT_WATR:
            // The chance is drawn for each water neighbour, so a grain in deep water turns sooner.
            // The paste takes the grain's own slot and the water is removed, so one of each is
            // used up.
            if (rng.Chance(1, 1500))
            {
                sim->CreatePart(i, x, y, PT_PSTS);
                sim->KillPart(ID(r));
            }
            break;
        case PT_NITR:
            // Both partners become PT_BANG in their own slots, so no free slot is needed.
            sim->CreatePart(i, x, y, PT_BANG);
            sim->CreatePart(ID(r), x + dx, y + dy, PT_BANG);
            break;
        case PT_CLST:
        {
            // Clay clumps, colder clay more strongly.
            float pull;
            // The bounds rise, so each branch needs only its upper limit, and exactly 295 falls
            // into the 0.01 branch. At 250 the pull is 0.015, so a grain two cells to the right
            // adds 0.03 to vx.
            if (self.temp < 195.0f)
                pull = 0.05f;
            else if (self.temp < 295.0f)
                pull = 0.015f;
            else if (self.temp < 350.0f)
                pull = 0.01f;
            else
                pull = 0.005f;
            self.vx += float(dx) * pull;
            self.vy += float(dy) * pull;
            break;
        }
        default:
            break;
        }
        // Returning false keeps the scan going, so one turn can add up the pull of several
        // neighbours.
        return false;
    });
    return 0;
}

// A tmp of 5 leaves the colour alone, 0 darkens each channel by 80 and 6 lightens it by 16.
int Element_CLST::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *, int *, int *colR, int *colG,
                           int *colB, int *, int *, int *, int *)
{
    // Past the bound every channel is saturated anyway; it keeps a wild tmp from overflowing the product.
    const int shade = (std::clamp(cpart->tmp, -100, 100) - 5) * 16;
    *colR += shade;
    *colG += shade;
    *colB += shade;
    return 0;
}

/*
 * Sets up a short-lived gas that moves by trading places with its neighbours. Create gives it a
 * random life, and each swap in Update lengthens that life a little. A swap has to keep the
 * particle positions, pmap and the black hole map in agreement. Graphics blanks the particle.
 */
#include "sim/elements/Element_WARP.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"
#include "sim/elements/SaturatedInt.h"

Element_WARP::Element_WARP()
{
    Identifier = "DEFAULT_PT_WARP";
    Name = "WARP";
    Colour = 0x101010;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Advection = 0.8f;
    AirLoss = 0.9f;
    Loss = 0.7f;
    Collision = -0.1f;
    Diffusion = 3.0f;
    Weight = 1;
    Temperature = 295.15f;
    HeatConduct = 100;

    Description = "Displaces other elements.";
    HudShowsTmp2 = true;

    Properties = TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL;
    Element::Create = &Element_WARP::Create;

    Element::Update = &Element_WARP::Update;
    Element::Graphics = &Element_WARP::Graphics;
}

Element MakeElement_WARP()
{
    return Element_WARP();
}

void Element_WARP::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    RandomGenerator &rng = sim->rng;
    part.life = rng.Between(70, 164);
}

int Element_WARP::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    if (self.tmp2 > 2000)
    {
        self.temp = 10000.0f;
        // The division is on integers, so a tmp2 from 2001 to 4999 adds nothing and 12000 adds 2.
        sim->pressure[y / CELL][x / CELL] += float(self.tmp2 / 5000);
        if (rng.Chance(1, 50))
            sim->CreatePart(-3, x, y, PT_ELEC);
    }
    // Up to five random tries, ending at the first swap; a try that hits the centre, an empty spot
    // or an excluded type is used up.
    for (int attempt = 0; attempt < 5; attempt++)
    {
        const int rx = rng.Between(-1, 1);
        const int ry = rng.Between(-1, 1);
        if (!rx && !ry)
            continue;
        const int v = pmap[y + ry][x + rx];
        if (!v)
            continue;
        const int t = TYP(v);
        if (t == PT_WARP || t == PT_STKM2 || t == PT_STKM || t == PT_DMND || t == PT_CLNE || t == PT_BCLN ||
            t == PT_PCLN)
            continue;
        Particle &other = parts[ID(v)];
        self.x = other.x;
        self.y = other.y;
        other.x = float(x);
        other.y = float(y);
        // The half keeps the sideways speed off zero: it is -1.5, -0.5, 0.5 or 1.5.
        other.vx = float(rng.Between(-2, 1)) + 0.5f;
        other.vy = float(rng.Between(-2, 1));
        self.life = AddSaturated(self.life, 4);
        // Both map entries change at once, so particles updated later in this frame find each of
        // the two where it now stands.
        pmap[y][x] = v;
        pmap[y + ry][x + rx] = PMAP(i, self.type);
        // A black hole's flag goes with it, or it would swallow whatever stands where it was.
        if (t == PT_NBHL)
        {
            sim->Internals().blackHoleMap[y + ry][x + rx] = 0;
            sim->Internals().blackHoleMap[y][x] = 1;
        }
        return 0;
    }
    return 0;
}

// With colour and alpha at 0 and the pixel modes cleared, the gas shows only through what it
// displaces.
int Element_WARP::Graphics(const GraphicsContext *, Particle *, int, int, int *pixelMode, int *colA, int *colR,
                           int *colG, int *colB, int *, int *, int *, int *)
{
    *colA = *colR = *colG = *colB = 0;
    *pixelMode &= ~PMODE;
    return 0;
}

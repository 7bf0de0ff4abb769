/*
 * Runs acid by what lies within reach of it: explosives turn it to fire, PT_WTRV may turn it to
 * PT_CAUS, cloners are only tested for using it up, and the rest may be dissolved. Life is its
 * strength: Create sets it, the levelling step is told to work on it and Graphics brightens the
 * colour by it. A scan that ends early means the acid is gone, so Update then returns 1 and skips
 * the levelling.
 */
#include "sim/elements/Element_ACID.h"
#include <algorithm>
#include "core/RandomGenerator.h"
#include "sim/elements/LiquidLevels.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_ACID::Element_ACID()
{
    Identifier = "DEFAULT_PT_ACID";
    Name = "ACID";
    Colour = 0xED55FF;
    MenuVisible = 1;
    MenuSection = SC_LIQUID;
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
    Flammable = 40;
    Explosive = 0;
    Meltable = 0;
    Hardness = 0;
    PhotonReflectWavelengths = 0x1FE001FE;
    Weight = 10;
    Temperature = 295.15f;
    HeatConduct = 34;
    Description = "Dissolves almost everything.";

    Properties = TYPE_LIQUID | PROP_DEADLY;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    GammaAbsorption = 15.0f;
    Element::Create = &Element_ACID::Create;
    Element::Update = &Element_ACID::Update;
    Element::Graphics = &Element_ACID::Graphics;
}

Element MakeElement_ACID()
{
    return Element_ACID();
}

void Element_ACID::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 75;
}

int Element_ACID::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    const bool gone = ScanNeighbours(pmap, x, y, 2, [&](int r, int dx, int dy) {
        const int rt = TYP(r), n = ID(r);
        if (rt == PT_ACID || rt == PT_CAUS)
            return false;
        if (rt == PT_PLEX || rt == PT_GUNP || rt == PT_NITR || rt == PT_RBDM || rt == PT_LRBD)
        {
            // Both go up in flames at once; the scan keeps going with this particle as fire.
            sim->ChangePartType(i, x, y, PT_FIRE);
            sim->ChangePartType(n, x + dx, y + dy, PT_FIRE);
            // Written after the type change, so that nothing the change may store in life
            // survives.
            self.life = 4;
            parts[n].life = 4;
            // The change can leave the slot empty, with type 0, and the scan must not go on for a
            // particle that no longer exists.
            if (!self.type)
                return true;
        }
        else if (rt == PT_WTRV)
        {
            // One try in 250 for each such neighbour. The neighbour is consumed, while the acid
            // lives on as PT_CAUS with a life of 25 to 74.
            if (rng.Chance(1, 250))
            {
                sim->ChangePartType(i, x, y, PT_CAUS);
                self.life = rng.Between(25, 74);
                sim->KillPart(n);
                if (!self.type)
                    return true;
            }
        }
        else if (rt == PT_CLNE || rt == PT_PCLN)
            return LiquidLevels::UsedUp(sim, i, 50);
        else
        {
            // Asked before the roll, so acid reported as used up here leaves the neighbour alone.
            // The second test, with 50, runs only when the roll fails.
            if (LiquidLevels::UsedUp(sim, i, 49))
                return true;
            const int hardness = sim->elements[rt].Hardness;
            // Hardness is the chance in thousandths: a neighbour with hardness 20 is dissolved in
            // about 2 of 100 tries.
            if (rng.Chance(hardness, 1000))
                LiquidLevels::Dissolve(sim, i, n, hardness);
            else if (LiquidLevels::UsedUp(sim, i, 50))
                return true;
        }
        return false;
    });
    if (gone)
        return 1;
    LiquidLevels::Level(sim, i, x, y, PT_ACID, &Particle::life, 2);
    return 0;
}

int Element_ACID::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *, int *colR,
                           int *colG, int *colB, int *, int *, int *, int *)
{
    const int life = cpart->life;
    // Life 50 gives 3 and life 75 gives 78, so fresh acid adds 312 to red, 78 to green and 156 to
    // blue. Above 75 the value stays at 78, and below 50 it is 1.
    const int s = life > 75 ? 78 : life >= 50 ? 3 * life - 147 : 1;
    *colR += 4 * s;
    *colG += s;
    *colB += 2 * s;
    *pixelMode |= PMODE_BLUR;
    return 0;
}

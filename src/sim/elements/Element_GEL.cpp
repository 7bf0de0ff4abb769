/*
 * Liquid that soaks up water and pulls on what surrounds it. The water held is tmp, kept within 0
 * to 100, and it sets the odds of absorbing more, the pull and the colour. For each neighbour
 * within two positions, Update first trades water according to its type and then applies the pull.
 * Sponges and other gel can also take water back, so the store evens out between them.
 */
#include "sim/elements/Element_GEL.h"
#include <algorithm>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_GEL::Element_GEL()
{
    Identifier = "DEFAULT_PT_GEL";
    Name = "GEL";
    Colour = 0xFF9900;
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
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 20;
    Weight = 35;
    Temperature = 293.15f;
    HeatConduct = 29;
    Description = "Gel. A liquid with variable viscosity and heat conductivity.";

    Properties = TYPE_LIQUID | PROP_NEUTPENETRATE | PROP_LIFE_DEC | PROP_GAMMAPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    GammaAbsorption = 20.0f;
    Element::Update = &Element_GEL::Update;
    Element::Graphics = &Element_GEL::Graphics;

    // Nothing sinks into gel by being heavier.
    Move.BlocksLikeSolid = true;
}

Element MakeElement_GEL()
{
    return Element_GEL();
}

int Element_GEL::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    // The fuller the gel, the slower it absorbs.
    int absorb;
    // The clamp comes before any sum with tmp, so 10 * tmp cannot overflow. absorb runs from 500
    // when dry to 1500 when full and is worked out once, so water taken during the scan does not
    // slow the rest of it.
    if (self.tmp > 100)
    {
        self.tmp = 100;
        absorb = 1500;
    }
    else if (self.tmp < 0)
    {
        self.tmp = 0;
        absorb = 500;
    }
    else
        absorb = 10 * self.tmp + 500;

    ScanNeighbours(pmap, x, y, 2, [&](int r, int dx, int dy) {
        const int rt = TYP(r), n = ID(r);
        Particle &other = parts[n];
        switch (rt)
        {
        case PT_WATR:
        case PT_DSTW:
        case PT_FRZW:
            // Dry gel takes water with 500 in 500, a certainty; at tmp 50 it is 500 in 1000, and
            // at 99 it is 500 in 1490. The other liquids use smaller first numbers and so soak in
            // more slowly.
            if (self.tmp <= 99 && rng.Chance(500, absorb))
            {
                self.tmp++;
                sim->KillPart(n);
            }
            break;
        case PT_SLTW:
            if (self.tmp <= 99 && rng.Chance(50, absorb))
            {
                self.tmp++;
                // Three times in four the salt water vanishes whole; otherwise its salt is left
                // behind in place.
                if (rng.Chance(3, 4))
                    sim->KillPart(n);
                else
                    sim->ChangePartType(n, x + dx, y + dy, PT_SALT);
            }
            break;
        case PT_CBNW:
            if (self.tmp <= 99 && rng.Chance(100, absorb))
            {
                self.tmp++;
                sim->ChangePartType(n, x + dx, y + dy, PT_CO2);
            }
            break;
        case PT_PSTE:
            if (self.tmp <= 99 && rng.Chance(20, absorb))
            {
                self.tmp++;
                sim->CreatePart(n, x + dx, y + dy, PT_CLST);
            }
            break;
        case PT_SPNG: {
            // The sponge holds its water in life; 64-bit sums because a script may set any life.
            const long long s = other.life, g = self.tmp;
            // One unit moves per visit and the total stays the same. A sponge at 30 beside gel at
            // 10 goes to 29 and 11; a sponge at 5 beside gel at 20 goes to 6 and 19. The cap of 99
            // keeps the gel from passing 100.
            if (s > 0 && std::min(s, 99LL) >= g)
            {
                other.life = int(s - 1);
                self.tmp = int(g + 1);
            }
            else if (s + 1 < g && (s > 0 || g > 0))
            {
                // Reached only with g above 0 or s above 0, so the gel never gives away water it
                // lacks.
                other.life = int(s + 1);
                self.tmp = int(g - 1);
            }
            break;
        }
        case PT_GEL:
            // Needs a gap of at least 2, so 12 and 10 settle at 11 each and a gap of 1 does not
            // swap back and forth. The sum is 64-bit because the other gel's tmp may not have been
            // clamped yet.
            if ((long long)other.tmp + 1 < self.tmp)
            {
                other.tmp++;
                self.tmp--;
            }
            break;
        default:
            break;
        }

        // The pull towards the neighbour, weaker the more water the gel holds.
        const float px = self.x - other.x, py = self.y - other.y;
        const float d2 = px * px + py * py;
        // rt is the type read before the switch, even where the neighbour has since been changed.
        const int props = sim->elements[rt].Properties;
        const bool inner = dx > -2 && dx < 2 && dy > -2 && dy < 2;
        // Written as a negated test so that a NaN distance is skipped as well. Other elements with
        // a nonzero Falldown pull only from the eight nearest places, while gel and fixed ones
        // pull from two away.
        if (!(d2 > 1.5f) || (rt != PT_GEL && sim->elements[rt].Falldown != 0 && !inner))
            return false;
        const float e = d2 - 0.5f;
        // e is less than d2, so the fraction stays under one half and f is negative, which turns
        // px and py towards the neighbour. For dry gel at d2 = 2, e is 1.5 and f is (1.5 / 3.5 -
        // 0.5) * 5, about -0.36. At tmp 100 the factor is 0 and the pull is gone.
        float f = float((double(e / (d2 + e)) - 0.5) * double(5 - 5 * (self.tmp / 100)));
        if (props & TYPE_LIQUID)
            f = float(double(f) * 0.1);
        self.vx += px * f;
        self.vy += py * f;
        if (rt == PT_GOO || (props & TYPE_PART))
        {
            // Goo and powders receive the opposite change, so they are drawn in as the gel moves
            // out to them.
            other.vx -= px * f;
            other.vy -= py * f;
        }
        return false;
    });
    return 0;
}

// A tmp of 0 gives 255, 186, 0 and a tmp of 100 gives 70, 71, 173.
int Element_GEL::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *, int *colR,
                          int *colG, int *colB, int *, int *, int *, int *)
{
    // Orange when dry, blue when full. The bound keeps the products inside the int range.
    const int q = std::clamp(cpart->tmp, -1000000, 1000000);
    *colR = (q * -223) / 120 + 255;
    *colG = (q * -138) / 120 + 186;
    *colB = (q * 208) / 120;
    *pixelMode |= PMODE_BLUR;
    return 0;
}

/*
 * Breaks, feeds and grows quartz crystals. Update first compares the pressure with that of the
 * previous update and may turn QRTZ into PQRT. It then takes in salt water as units in tmp, and a
 * particle at rest spends one unit to grow a crystal or shares units with a neighbour. A tmp of -1
 * marks a particle that neither feeds nor grows, and a life above 0 holds growth back.
 */
#include "sim/elements/Element_QRTZ.h"
#include <algorithm>
#include <climits>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_QRTZ::Element_QRTZ()
{
    Identifier = "DEFAULT_PT_QRTZ";
    Name = "QRTZ";
    Colour = 0xaadddd;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 0.9f;
    Loss = 0.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 0;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 3;
    Description = "Quartz, breakable mineral. Conducts but becomes brittle at lower temperatures.";

    Properties = TYPE_SOLID | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_LIFE_DEC;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 2573.15f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 5000.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 15.6f;
    BoilingLatentHeat = 420.0f;
    GammaAbsorption = 40.0f;
    Element::Create = &Element_QRTZ::Create;
    Element::Update = &Element_QRTZ::Update;
    Element::Graphics = &Element_QRTZ::Graphics;
}

Element MakeElement_QRTZ()
{
    return Element_QRTZ();
}

void Element_QRTZ::Create(Simulation *sim, int i, int x, int y, int, int)
{
    Particle &part = sim->parts[i];
    // Update moves pavg[1] into pavg[0] before it reads the pressure, so this makes the first
    // comparison start from the pressure at creation.
    part.pavg[1] = sim->pressure[y / CELL][x / CELL];
    part.tmp2 = sim->rng.Between(0, 10);
}

// Serves QRTZ and PQRT: broken quartz grows like whole quartz, and a grain that grows becomes whole again.
int Element_QRTZ::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    const int startType = self.type;

    // Cold quartz is brittle: a change of pressure larger than 5 % of its temperature in one frame breaks it.
    bool broken = false;
    if (startType == PT_QRTZ)
    {
        self.pavg[0] = self.pavg[1];
        self.pavg[1] = sim->pressure[y / CELL][x / CELL];
        const float change = self.pavg[1] - self.pavg[0];
        // At 295.15 K it takes a change of more than about 14.76 to break it, at 100 K just over
        // 5.
        if (double(change) > 0.05 * double(self.temp) || double(change) < -0.05 * double(self.temp))
        {
            if (sim->ChangePartType(i, x, y, PT_PQRT))
                return 1;
            // This also stops growth for this call, so startType, still PT_QRTZ after the break,
            // is not used wrongly further down.
            self.life = 5;
            broken = true;
        }
    }
    if (!broken && self.life > 5)
        self.life = 5;

    // This comes after the pressure test, so a particle that can no longer grow can still break.
    if (self.tmp == -1)
        return 0;

    ScanNeighbours(pmap, x, y, 1, [&](int r, int, int) {
        if (TYP(r) == PT_SLTW && rng.Chance(1, 500))
        {
            sim->KillPart(ID(r));
            // Each grain of salt water taken in is worth one unit, and the store stops at INT_MAX
            // instead of wrapping.
            if (self.tmp < INT_MAX)
                self.tmp++;
        }
        return false;
    });

    // Growth needs a speed below about 0.45; written with the negation, a NaN velocity counts as
    // moving.
    if (self.tmp < 1 || !(self.vx * self.vx + self.vy * self.vy < 0.2f) || self.life > 0)
        return 0;

    bool grown = false;
    for (int attempt = 0; attempt < 9; attempt++)
    {
        // One draw picks both targets: r = 20 gives dx = -2 and dy = 0 for sharing, and the pixel
        // at x + 1, y + 1 for growing. A draw with both offsets 0 uses up its attempt.
        const int r = rng.Next31() % 1023;
        const int dx = r % 5 - 2, dy = (r >> 3) % 5 - 2;
        if (!dx && !dy)
            continue;
        if (!grown)
        {
            // The candidate may be this particle's own pixel, which is never empty.
            const int gx = x - 1 + r % 3, gy = y - 1 + (r >> 3) % 3;
            if (!pmap[gy][gx] && self.tmp != 0)
            {
                const int c = sim->CreatePart(-1, gx, gy, PT_QRTZ);
                // A failed creation costs no unit and leaves grown false, so a later attempt may
                // try again.
                if (c >= 0)
                {
                    Particle &crystal = parts[c];
                    crystal.temp = self.temp;
                    crystal.tmp2 = self.tmp2;
                    self.tmp--;
                    if (startType == PT_PQRT && sim->ChangePartType(i, x, y, PT_QRTZ))
                        return 1;
                    // Half of the new crystals can never grow. A parent that has just spent its
                    // last unit stops for good in 1 of 30 cases, as its 1 in 15 chance comes up
                    // only when the first draw fails.
                    if (rng.Chance(1, 2))
                        crystal.tmp = -1;
                    else if (self.tmp == 0 && rng.Chance(1, 15))
                        self.tmp = -1;
                    grown = true;
                }
            }
        }
        // Pass half of the difference on to a neighbouring crystal with a smaller store.
        const int s = pmap[y + dy][x + dx];
        if (s && TYP(s) == PT_QRTZ)
        {
            Particle &other = parts[ID(s)];
            if (other.tmp >= 0 && other.tmp < self.tmp)
            {
                const int d = self.tmp - other.tmp;
                // Half of 1 rounds down to 0, so a single unit is moved whole. With stores of 7
                // and 2 the difference is 5, two units move, and 5 and 4 remain; the sum never
                // changes.
                if (d == 1)
                {
                    other.tmp++;
                    self.tmp--;
                }
                else
                {
                    other.tmp += d >> 1;
                    self.tmp -= d / 2;
                }
                return 0;
            }
        }
    }
    return 0;
}

// A tmp2 of 5 leaves the colour as it is, while 0 darkens each channel by 80 and 10 brightens it
// by 80.
int Element_QRTZ::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *, int *, int *colR, int *colG,
                           int *colB, int *, int *, int *, int *)
{
    // Past the bound every channel is saturated anyway; it keeps a wild tmp2 from overflowing the product.
    const int shade = (std::clamp(cpart->tmp2, -100, 100) - 5) * 16;
    *colR += shade;
    *colG += shade;
    *colB += shade;
    return 0;
}

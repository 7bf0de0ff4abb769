/*
 * Exotic matter carries a charge in tmp2 that electrons and WARP raise, that drains by one per
 * update, and that evens out between neighbours. Update first reacts with the surroundings, then
 * steps the phase in tmp, then handles charge and pressure, and last the cold effects; any step
 * that kills or replaces the particle returns 1 at once. Life selects the mode: up to 1000 the
 * charge builds pressure, while above 1337 the particle can copy a neighbour's type. Graphics
 * shows phase, charge and temperature as colour.
 */
#include "sim/elements/Element_EXOT.h"
#include <climits>
#include <cmath>
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/GraphicsContext.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"
#include "sim/elements/SaturatedInt.h"

Element_EXOT::Element_EXOT()
{
    Identifier = "DEFAULT_PT_EXOT";
    Name = "EXOT";
    Colour = 0x247BFE;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Advection = 0.3f;
    AirDrag = 0.02f;
    AirLoss = 0.95f;
    Loss = 0.8f;
    Gravity = 0.15f;
    HotAir = 0.0003f;
    Falldown = 2;
    Hardness = 2;
    Weight = 46;
    Temperature = 293.15f;
    HeatConduct = 250;

    Description = "Exotic matter. Explodes with excess exposure to electrons. Has many other odd reactions.";
    HudShowsTmp2 = true;

    Properties = TYPE_LIQUID | PROP_NEUTPASS;

    GammaAbsorption = 100.0f;
    Element::Create = &Element_EXOT::Create;

    Element::Update = &Element_EXOT::Update;
    Element::Graphics = &Element_EXOT::Graphics;
}

Element MakeElement_EXOT()
{
    return Element_EXOT();
}

void Element_EXOT::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    // These values start the particle in the pressure-building mode, with a phase just under the
    // copying window.
    part.life = 1000;
    part.tmp = 244;
}

int Element_EXOT::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    const bool gone = ScanNeighbours(pmap, x, y, 2, [&](int v, int, int) {
        const int t = TYP(v);
        Particle &other = parts[ID(v)];
        if (t == PT_WARP)
        {
            // The gain of 100 far outweighs the drain of one per update, so a charged WARP nearby
            // can drive the level up.
            if (other.tmp2 > 2000 && rng.Chance(1, 100))
                self.tmp2 = AddSaturated(self.tmp2, 100);
        }
        else if (t == PT_EXOT)
        {
            // The PROT mark spreads without a dice roll, to each EXOT that has a marked one in its
            // scan.
            if (other.ctype == PT_PROT)
                self.ctype = PT_PROT;
            if (other.life == 1500 && rng.Chance(1, 1000))
            {
                self.life = 1500;
                // Ends only this neighbour's turn; the scan moves on to the next.
                return false;
            }
        }
        else if (t == PT_LAVA)
        {
            if (other.ctype == PT_TTAN || other.ctype == PT_GOLD)
            {
                if (rng.Chance(1, 10))
                {
                    // Molten titanium or gold is converted and the exotic matter is spent in
                    // exchange. Lava already holding VIBR consumes it too, but at one chance in a
                    // thousand.
                    other.ctype = PT_VIBR;
                    sim->KillPart(i);
                    return true;
                }
            }
            else if (other.ctype == PT_VIBR && rng.Chance(1, 1000))
            {
                sim->KillPart(i);
                return true;
            }
        }
        // Of the 250 phase values only 246 to 250 qualify, and the life of 1500 passed between
        // neighbours meets the second test. The particle then becomes the type of the first
        // neighbour not listed below.
        if (self.tmp > 245 && self.life > 1337)
        {
            switch (t)
            {
            case PT_EXOT:
            case PT_BREC:
            case PT_DMND:
            case PT_CLNE:
            case PT_PRTI:
            case PT_PRTO:
            case PT_VOID:
            case PT_NBHL:
            case PT_PCLN:
            case PT_WARP:
                break;
            default:
                sim->CreatePart(i, x, y, t);
                return true;
            }
        }
        return false;
    });
    if (gone)
        return 1;

    // The phase runs 250 down to 1 and round again; a value outside that range starts it afresh.
    self.tmp = (self.tmp < 2 || self.tmp > 251) ? 250 : self.tmp - 1;

    // A reference, so the changes below go straight into the air cell shared by all particles in
    // that block.
    float &pressure = sim->pressure[y / CELL][x / CELL];
    // The test before subtracting sends zero and negative charges to 0 and avoids overflow; the
    // charge then rests at 1.
    const int k = self.tmp2 > 1 ? self.tmp2 - 1 : 0;
    bool evenOut = true;
    if (k < 1)
    {
        self.tmp2 = 1;
        evenOut = false;
    }
    else if (k <= 6000)
    {
        self.tmp2 = k;
        // The push is small: a charge of 6000 adds 0.0375 per update.
        if (self.life <= 1000)
            pressure += float(k) * 0.00000625f;
        if (pressure > 200.0f && self.temp > 9000.0f && k > 200)
        {
            self.tmp2 = 6000;
            sim->ChangePartType(i, x, y, PT_WARP);
            return 1;
        }
        evenOut = k > 100;
    }
    else
    {
        // Past 6000 the charge jumps to 10000. A particle with life up to 1000 becomes WARP at
        // once, while a longer-lived one needs the pressure and heat tested below.
        self.tmp2 = 10000;
        if (self.life <= 1000)
        {
            sim->ChangePartType(i, x, y, PT_WARP);
            return 1;
        }
        if (pressure > 200.0f && self.temp > 9000.0f)
        {
            self.tmp2 = 6000;
            sim->ChangePartType(i, x, y, PT_WARP);
            return 1;
        }
    }

    // Nine random picks look for a partner, and the first suitable one ends the loop, so at most
    // one transfer happens per update.
    if (evenOut)
        for (int attempt = 0; attempt < 9; attempt++)
        {
            const int rx = rng.Between(-2, 2);
            const int ry = rng.Between(-2, 2);
            if (!rx && !ry)
                continue;
            const int v = pmap[y + ry][x + rx];
            if (TYP(v) != PT_EXOT)
                continue;
            Particle &other = parts[ID(v)];
            if (other.tmp2 < 0 || other.tmp2 >= self.tmp2)
                continue;
            const int d = self.tmp2 - other.tmp2;
            // Half the difference moves, so 200 and 51 become 126 and 125. A difference of 1 would
            // halve to 0, so it is moved whole. The total charge is unchanged.
            const int moved = d == 1 ? 1 : d / 2;
            other.tmp2 += moved;
            self.tmp2 -= moved;
            break;
        }

    if (self.ctype == PT_PROT)
    {
        if (self.temp < 50.0f)
        {
            sim->CreatePart(i, x, y, PT_CFLM);
            return 1;
        }
        // Marked matter cools itself by one kelvin per update until it falls below 50 and turns
        // into CFLM. Returning here keeps it out of the freezing step.
        self.temp -= 1.0f;
        return 0;
    }
    if (self.temp < 273.15f)
    {
        self.vx = 0.0f;
        self.vy = 0.0f;
        pressure = float(double(pressure) - 0.01);
        // This second step makes the phase run twice as fast in the cold. It may leave 0, which
        // the next update resets to 250.
        self.tmp -= 1;
    }
    return 0;
}

int Element_EXOT::Graphics(const GraphicsContext *gc, Particle *cpart, int, int, int *pixelMode, int *colA, int *colR,
                           int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    const int q = TruncateToInt(cpart->temp);
    const int tmp = cpart->tmp;
    if (cpart->life <= 1000)
    {
        // The flash odds come from the renderer's generator: this also runs on the thumbnail thread.
        const int odds = cpart->tmp2 > INT_MIN ? cpart->tmp2 - 1 : -1;
        // The chance of a flash grows with charge: a tmp2 of 101 gives 100 in 1000, and the
        // resting value of 1 gives none.
        if (gc->Rng->Chance(odds, 1000))
        {
            const float m = float(cpart->tmp2) * 0.04045f;
            *colR = int(std::sin(double(m + 4.0f)) * 127.0 + 150.0);
            *colG = int(std::sin(double(m + 6.0f)) * 127.0 + 150.0);
            *colB = int(std::sin(double(m + 8.0f)) * 127.0 + 150.0);
            *fireA = 100;
            *fireR = *fireG = *fireB = 0;
            *pixelMode |= PMODE_FLAT | PMODE_FLARE;
            return 0;
        }
        // Temperature shifts the hue slowly, with the channels offset from each other. The phase
        // sets the base level, about 147 at 250 and near 0 at 1, so the colour dims and then jumps
        // back.
        const float g = float(q) * 0.00045f;
        const double b = tmp * 0.5882352941176471;
        *colR = int(std::sin(double(g + 4.0f)) * 127.0 + b);
        *colG = int(std::sin(double(g + 6.0f)) * 127.0 + b);
        *colB = int(std::sin(double(g + 8.0f)) * 127.0 + b);
    }
    else
    {
        // Long-lived matter is grey instead, with all channels equal and a base between about 80
        // and 166.
        const float phase = float(q) * 0.013f;
        *colR = *colG = *colB = int(std::sin(double(phase) + 6.0) * 127.0 + (tmp * 0.3448275862068966 + 80.0));
    }
    *colA = tmp / 6;
    *fireA = tmp / 6;
    *fireR = *colR;
    *fireG = *colG;
    *fireB = *colB;
    *pixelMode |= PMODE_BLUR | FIRE_ADD;
    return 0;
}

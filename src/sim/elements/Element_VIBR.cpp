/*
 * Sets up vibranium, which gathers energy in tmp and, above 1000, starts a countdown of 750 in
 * life. While counting down it first only flickers, then heats nearby particles, then also sparks
 * conductors, and at 1 it explodes unless tmp2 marks it as defused. After that stage Update lets
 * the neighbours act on it and evens out the energy with other vibranium. An explosion or change
 * that ends the particle's time as vibranium returns early, because the later steps rely on it.
 * Graphics shows the stored energy or the state of the countdown.
 */
#include "sim/elements/Element_VIBR.h"
#include <cmath>
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"
#include "sim/elements/SaturatedInt.h"

Element_VIBR::Element_VIBR()
{
    Identifier = "DEFAULT_PT_VIBR";
    Name = "VIBR";
    Colour = 0x005000;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    AirLoss = 0.85f;
    Loss = 0.0f;
    Hardness = 0;
    Weight = 100;
    Temperature = 273.15f;
    HeatConduct = 251;

    Description = "Vibranium. Stores energy and releases it in violent explosions.";
    HudShowsTmp2 = true;

    Properties = TYPE_SOLID | PROP_LIFE_DEC;

    GammaAbsorption = 500.0f;

    Element::Update = &Element_VIBR::Update;
    Element::Graphics = &Element_VIBR::Graphics;

    // It soaks up the energy particles that reach it.
    Move.IntoByProperties = TYPE_ENERGY;
    Move.IntoByPropertiesCode = 1;
}

Element MakeElement_VIBR()
{
    return Element_VIBR();
}

int Element_VIBR::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    // A reference into the air grid, so the changes below act on the air of the whole cell.
    float &pressure = sim->pressure[y / CELL][x / CELL];

    if (self.life == 0)
    {
        // Dormant: heat, cold and pressure go into the store.
        if (self.temp > 274.65f)
        {
            self.temp -= 3.0f;
            self.tmp = AddSaturated(self.tmp, 1);
        }
        else if (self.temp < 271.65f)
        {
            self.temp += 3.0f;
            self.tmp = AddSaturated(self.tmp, -1);
        }
        if (pressure > 2.5f)
        {
            self.tmp = AddSaturated(self.tmp, 7);
            pressure -= 1.0f;
        }
        else if (pressure < -2.5f)
        {
            self.tmp = AddSaturated(self.tmp, -2);
            pressure += 1.0f;
        }
        // The scan below already sees the new life, so the particle acts as active in this same
        // update.
        if (self.tmp > 1000)
            self.life = 750;
    }
    else
    {
        int L = self.life;
        int r = rng.Next31();
        if (L <= 299)
        {
            const int nx = x - 1 + r % 3, ny = y - 1 + (r >> 2) % 3;
            const int v = pmap[ny][nx];
            const int t = TYP(v);
            // A conductor with life still running is skipped. The old type goes into ctype before
            // the change, since the spark's own type no longer tells it.
            if (v && t != PT_BREC && (sim->elements[t].Properties & PROP_CONDUCTS) && parts[ID(v)].life == 0)
            {
                Particle &conductor = parts[ID(v)];
                conductor.life = 4;
                conductor.ctype = t;
                sim->ChangePartType(ID(v), nx, ny, PT_SPRK);
            }
            L = self.life;
            // Drops the bits used for the spark's direction, so the heat target below does not
            // repeat them.
            r >>= 4;
        }
        if (L <= 499)
        {
            const int hx = x - 3 + r % 7, hy = y - 3 + (r >> 3) % 7;
            const int v = pmap[hy][hx];
            const int t = TYP(v);
            if (v && t != PT_VIBR && t != PT_BVBR && sim->elements[t].HeatConduct &&
                (t != PT_HSWC || parts[ID(v)].life == 10))
            {
                // The whole store goes to one particle: 1000 units add 3000 degrees. The product
                // is formed in 64 bits because a saturated tmp times 3 would overflow an int.
                parts[ID(v)].temp += float(3LL * self.tmp);
                self.tmp = 0;
            }
        }
        if (L == 1)
        {
            if (!self.tmp2)
            {
                const int r2 = rng.Next31();
                // Two bits give 0 to 3, so the electron and photon appear at offsets of -1 to 2
                // rather than evenly around the centre.
                int k = sim->CreatePart(-3, x - 1 + ((r2 >> 4) & 3), y - 1 + ((r2 >> 6) & 3), PT_ELEC);
                if (k >= 0)
                    parts[k].temp = 7000.0f;
                k = sim->CreatePart(-3, x - 1 + ((r2 >> 8) & 3), y - 1 + ((r2 >> 10) & 3), PT_PHOT);
                if (k >= 0)
                    parts[k].temp = 7000.0f;
                const int r3 = rng.Next31();
                k = sim->CreatePart(-1, x - 2 + ((r2 >> 12) & 3), y - 1 + r3 % 3, PT_BREC);
                if (k >= 0)
                    parts[k].temp = 7000.0f;
                // Reuses this particle's own slot, so the writes to self after it set up the new
                // exotic matter.
                sim->CreatePart(i, x, y, PT_EXOT);
                self.tmp2 = (r3 >> 2) % 1000;
                self.temp = 9000.0f;
                pressure += 50.0f;
                return 1;
            }
            // Defused: back to the dormant state once the countdown reaches 0.
            self.tmp2 = 0;
            self.temp = 273.15f;
            self.tmp = 0;
        }
    }

    // The callback returns true when this particle has turned exotic or its change of type
    // reported removal; Update then stops before touching the store.
    const bool gone = ScanNeighbours(pmap, x, y, 1, [&](int v, int, int) {
        const int t = TYP(v);
        Particle &other = parts[ID(v)];
        if (self.life == 0 && t == PT_EXOT)
        {
            if (rng.Chance(1, 25))
            {
                sim->ChangePartType(i, x, y, PT_EXOT);
                return true;
            }
            return false;
        }
        if (self.life != 0)
        {
            if (t == PT_VIBR || t == PT_BVBR)
            {
                // A dormant neighbour is charged by 45. An active one can instead be defused, at
                // even odds, but only while this particle is itself defused and has more than 75
                // left to run.
                if (other.life == 0)
                    other.tmp = AddSaturated(other.tmp, 45);
                else if (self.tmp2 && self.life > 75 && rng.Chance(1, 2))
                {
                    other.tmp2 = 1;
                    self.tmp = 0;
                }
            }
            else if (t == PT_CFLM)
            {
                self.tmp2 = 1;
                self.tmp = 0;
                return false;
            }
        }
        // The type test stops a second antimatter neighbour from repeating the change and lowering
        // the pressure again.
        if (self.type != PT_BVBR && t == PT_ANAR)
        {
            if (sim->ChangePartType(i, x, y, PT_BVBR))
                return true;
            pressure -= 1.0f;
        }
        return false;
    });
    if (gone)
        return 1;

    // Energy evens out with one vibranium particle of the 7 x 7 block; each draw serves two attempts.
    int r = 0;
    for (int k = 0; k < 9; k++)
    {
        r = k % 2 ? r >> 6 : rng.Next31();
        const int dx = r % 7 - 3, dy = (r >> 3) % 7 - 3;
        if (!dx && !dy)
            continue;
        const int v = pmap[y + dy][x + dx];
        if (TYP(v) != PT_VIBR && TYP(v) != PT_BVBR)
            continue;
        Particle &other = parts[ID(v)];
        if (other.tmp >= self.tmp)
            continue;
        // Half the difference moves: 100 and 40 both become 70. The 64-bit subtraction covers
        // stores at opposite ends of the int range, and its half still fits an int.
        const int d = int(((long long)self.tmp - other.tmp) / 2);
        other.tmp += d;
        self.tmp -= d;
        break;
    }
    // Cold and low pressure can take the store below 0; it is brought back only after sharing.
    if (self.tmp < 0)
        self.tmp = 0;
    return 0;
}

int Element_VIBR::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *, int *colR,
                           int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    const int e = cpart->tmp / 10;
    if (e > 99 || cpart->life != 0)
    {
        // Faster flicker as the countdown runs; a wild countdown (no number out of the sine) stays dark.
        const float phase = (750.0f - float(cpart->life)) * 0.005882353f;
        // The phase grows from 0 at life 750 to about 4.4 at life 1. Its exponential sweeps the
        // sine's angle from 1 to about 82, faster and faster, and the brightness stays between 0
        // and 200.
        const double wave = std::fabs(std::sin(std::exp(double(phase)))) * 200.0;
        const int v = wave == wave ? int(wave) : 0;
        *colR = v;
        // Green marks a countdown that will explode, blue a defused one.
        if (!cpart->tmp2)
        {
            *colG = 255;
            *colB = v;
        }
        else
        {
            *colG = v;
            *colB = 255;
        }
        *fireA = 90;
        *fireR = *colR;
        *fireG = *colG;
        *fireB = *colB;
        *pixelMode = FIRE_BLEND;
        return 0;
    }
    // A store of 500 gives e = 50, which adds 100 to each colour and sets the glow's strength to
    // 30. Green stops at 175, so a nearly full store leans away from it.
    const float f = float(2 * e);
    *colR += int(ClampFloat(f, 0.0f, 255.0f));
    *colG += int(ClampFloat(f, 0.0f, 175.0f));
    *colB += int(ClampFloat(f, 0.0f, 255.0f));
    *fireA = int(ClampFloat(float(e) * 0.6f, 0.0f, 60.0f));
    *fireR = *colR / 2;
    *fireG = *colG / 2;
    *fireB = *colB / 2;
    *pixelMode |= FIRE_BLEND;
    return 0;
}

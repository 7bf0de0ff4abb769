/*
 * Models a liquid whose particles store extra volume in life. Update works out a capacity from
 * temperature and gravity, then merges neighbours into the particle while it is below that, or
 * spills new particles into empty cells while it is above. Afterwards it shares life with emptier
 * particles nearby. A particle counts as life + 1 units, and merging, spilling and sharing all
 * keep that total.
 */
#include "sim/elements/Element_DEUT.h"
#include <cmath>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"
#include "sim/elements/SaturatedInt.h"

Element_DEUT::Element_DEUT()
{
    Identifier = "DEFAULT_PT_DEUT";
    Name = "DEUT";
    Colour = 0x00153F;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Advection = 0.6f;
    AirDrag = 0.01f;
    AirLoss = 0.98f;
    Loss = 0.95f;
    Gravity = 0.1f;
    Falldown = 2;
    Hardness = 20;
    Weight = 31;
    Temperature = 293.15f;
    HeatConduct = 251;

    Description = "Deuterium oxide. Volume changes with temp, radioactive with neutrons.";

    Properties = TYPE_LIQUID | PROP_NEUTPASS;

    GammaAbsorption = 15.0f;
    Element::Create = &Element_DEUT::Create;

    Element::Update = &Element_DEUT::Update;
    Element::Graphics = &Element_DEUT::Graphics;
}

Element MakeElement_DEUT()
{
    return Element_DEUT();
}

void Element_DEUT::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 10;
}

int Element_DEUT::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];

    const int c = (y / CELL) * CELL_COLUMNS + x / CELL;
    float g = float(std::fabs(double(sim->gravityY[c])) + std::fabs(double(sim->gravityX[c])));
    // True for NaN alone, which would otherwise reach the conversion of capacity to int, where it
    // is undefined.
    if (!(g == g))
        g = 0.0f;
    // Below 0 K the remainder below would divide by zero (and the quotient overflow): such a particle, and
    // one whose temperature is no number, counts as at 0 K; one past the field's top as at its top.
    const float temp = self.temp > 0.0f ? (self.temp < MAX_TEMP ? self.temp : MAX_TEMP) : 0.0f;
    // At 293.15 K this is 10000 / 294.15 - 1, about 32.996, cut to 32. Colder liquid gets a larger
    // base and so packs more into one particle.
    int base = int(10000.0f / (temp + 1.0f) - 1.0f);
    const int n = int(temp + 1.0f);
    // Adds one at random so that capacity is not stuck on whole steps. At 293.15 K, n is 294 and
    // the remainder 4, so base is 33 in about 4 of 294 updates.
    if (rng.Chance(10000 % n, n))
        base++;
    // Without gravity the factor is 5 - 8 / 2 = 1. At a strength of 2 it is 3, and it stays below
    // 5 however strong the field.
    const int capacity = int((5.0f - 8.0f / (g + 2.0f)) * float(base));

    if (self.life < capacity)
    {
        ScanNeighbours(pmap, x, y, 1, [&](int r, int, int) {
            // Life grows during the scan, so the room left is tested again for each neighbour.
            if (self.life >= capacity || TYP(r) != PT_DEUT)
                return false;
            if (!rng.Chance(1, 3))
                return false;
            Particle &other = parts[ID(r)];
            // Strictly less leaves room for the extra 1 that stands for the neighbour itself. With
            // life 10, capacity 32 and a neighbour at 10, the result is 21; the sum cannot pass
            // capacity.
            if (other.life < (long long)capacity - self.life)
            {
                self.life = SaturateInt((long long)self.life + other.life + 1);
                sim->KillPart(ID(r));
            }
            return false;
        });
    }
    else if (self.life > capacity)
    {
        for (int rx = -1; rx <= 1 && self.life > capacity; rx++)
            for (int ry = -1; ry <= 1 && self.life > capacity; ry++)
            {
                if ((!rx && !ry) || pmap[y + ry][x + rx] || self.life <= 0)
                    continue;
                const int k = sim->CreatePart(-1, x + rx, y + ry, PT_DEUT);
                if (k < 0)
                    continue;
                self.life--;
                parts[k].temp = self.temp;
                // Replaces the 10 that Create gives. The one unit taken from self is the new
                // particle itself, so any life here would add volume from nothing.
                parts[k].life = 0;
            }
    }

    for (int attempt = 0; attempt < 4; attempt++)
    {
        const int rx = rng.Between(-2, 2);
        const int ry = rng.Between(-2, 2);
        if (!rx && !ry)
            continue;
        const int r = pmap[y + ry][x + rx];
        if (!r || TYP(r) != PT_DEUT)
            continue;
        Particle &other = parts[ID(r)];
        const int m = other.life;
        if (std::max(m, 0) >= self.life)
            continue;
        // m may be negative: the difference is formed wide, and half of it lands between the two.
        const long long d = (long long)self.life - m;
        // Half of 1 rounds to 0, so a difference of 1 moves whole and the two swap values.
        // Otherwise 20 and 10 become 15 and 15, and 13 and 10 become 12 and 11.
        const int moved = d == 1 ? 1 : int(d / 2);
        other.life = m + moved;
        self.life -= moved;
    }
    return 0;
}

int Element_DEUT::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *, int *colR,
                           int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    const int L = cpart->life;
    // From 240 up, every channel gains 255 and the same colour feeds the fire layer. Below that,
    // blue grows three times as fast as red.
    if (L >= 240)
    {
        *fireA = 60;
        *fireR = *colR += 255;
        *fireG = *colG += 255;
        *fireB = *colB += 255;
        *pixelMode |= PMODE_GLOW | FIRE_ADD;
    }
    else if (L > 0)
    {
        *colR += L;
        *colG += 2 * L;
        *colB += 3 * L;
        *pixelMode |= PMODE_BLUR;
    }
    else
        *pixelMode |= PMODE_BLUR;
    return 0;
}

/*
 * Sets up a solid explosive triggered by cold, which can also hold a photon. Update first checks
 * for cold neighbours and may turn the particle into CFLM, then releases any held photon once life
 * has reached 0. The photon is packed into ctype (its colour), tmp (velocity) and tmp2 (offset
 * from the pixel), and Graphics tints the solid from the same ctype.
 */
#include "sim/elements/Element_C5.h"
#include <cstdint>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_C5::Element_C5()
{
    Identifier = "DEFAULT_PT_C5";
    Name = "C-5";
    Colour = 0x2050E0;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 88;

    Description = "Cold explosive, set off by anything cold.";
    HudShowsWavelengths = true;

    Properties = TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_DEC | PROP_GAMMAPASS;

    GammaAbsorption = 30.0f;
    Element::Update = &Element_C5::Update;
    Element::Graphics = &Element_C5::Graphics;
}

Element MakeElement_C5()
{
    return Element_C5();
}

int Element_C5::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    const bool ended = ScanNeighbours(pmap, x, y, 2, [&](int r, int, int) {
        const int rt = TYP(r);
        if (rt == PT_C5)
            return false;
        Particle &other = parts[ID(r)];
        // A switched-off heat switch passes no cold.
        const bool cold = other.temp < 100.0f && sim->elements[rt].HeatConduct &&
                          !(rt == PT_HSWC && other.life != 10);
        // The chance is rolled for each neighbour, so more cold contacts set it off sooner. CFLM
        // triggers it at any temperature.
        if ((rt == PT_CFLM || cold) && rng.Chance(1, 6))
        {
            if (sim->ChangePartType(i, x, y, PT_CFLM))
                return true;
            parts[i].temp = 0.0f;
            other.temp = 0.0f;
            parts[i].life = rng.Between(50, 199);
            sim->pressure[y / CELL][x / CELL] += 1.5f;
        }
        return false;
    });
    // The scan ends early only when the type change removed the particle, so its slot must not be
    // touched below.
    if (ended)
        return 0;

    Particle &self = parts[i];
    if (self.ctype && self.life == 0)
    {
        const int p = sim->CreatePart(-3, x, y, PT_PHOT);
        if (p >= 0)
        {
            Particle &photon = parts[p];
            // Each packed field holds two signed 16-bit numbers in steps of 1/255, x in the low
            // half and y in the high half. A tmp of 0x00FF01FE gives vx = 510/255 = 2 and vy =
            // 255/255 = 1. The int16_t cast keeps the sign of the low half: 0xFF01 is -255, a
            // speed of -1.
            const float k = 1.0f / 255.0f;
            photon.ctype = self.ctype;
            photon.x += float(int16_t(self.tmp2 & 0xFFFF)) * k;
            photon.y += float(self.tmp2 >> 16) * k;
            photon.vx = float(int16_t(self.tmp & 0xFFFF)) * k;
            photon.vy = float(self.tmp >> 16) * k;
            photon.temp = self.temp;
            // The photon leaves from where it entered: it moves to that pixel in the photon map, and a
            // stored place off the field (a hand-made one) loses the photon.
            int px, py;
            if (!Simulation::PixelOf(photon, px, py) || !Simulation::InField(px, py))
            {
                photon.x = float(x);
                photon.y = float(y);
                sim->KillPart(p);
            }
            else if (px != x || py != y)
            {
                // Another photon may hold this pixel's entry, so it is cleared only if it belongs
                // to the one being moved.
                if (sim->photons[y][x] && ID(sim->photons[y][x]) == p)
                    sim->photons[y][x] = 0;
                sim->photons[py][px] = PMAP(p, PT_PHOT);
            }
        }
        // Emptied even when no photon could be created, so a release is tried once and the tint
        // goes with it.
        self.ctype = 0;
        self.tmp = 0;
        self.tmp2 = 0;
    }
    return 0;
}

int Element_C5::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *, int *colR,
                         int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    if (!cpart->ctype)
        return 0;
    // The stored photon's colour: set bands of the red, green and blue thirds of the spectrum.
    const unsigned mask = unsigned(cpart->ctype);
    // Twelve bits are counted for each colour: red from bit 18, green from bit 9, blue from bit 0.
    // The ranges overlap by three bits, so bits 18 to 20 count as both red and green, and bits 9
    // to 11 as both green and blue.
    int r = 0, g = 0, b = 0;
    for (int bit = 0; bit < 12; bit++)
    {
        r += (mask >> (bit + 18)) & 1;
        g += (mask >> (bit + 9)) & 1;
        b += (mask >> bit) & 1;
    }
    // Scales by the number of counted bits, and the + 1 rules out a division by zero. With all 30
    // low bits set each count is 12, m is 624 / 37 = 16, and each channel becomes 192.
    const int m = 624 / (r + g + b + 1);
    *colR = *fireR = r * m;
    *colG = *fireG = g * m;
    *colB = *fireB = b * m;
    *fireA = 100;
    *pixelMode = (*pixelMode & ~PMODE_FLAT) | PMODE_ADD | NO_DECO | FIRE_ADD;
    return 0;
}

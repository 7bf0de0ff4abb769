/*
 * Liquid whose colour shows its surroundings. Update stores scaled pressure in ctype and motion in
 * tmp, and Graphics turns those two and temp into green, blue and red, so the picture shows the
 * readings of the last Update. Contact with water may instead use up the glow and leave deuterium.
 */
#include "sim/elements/Element_GLOW.h"
#include <algorithm>
#include <climits>
#include <cstdlib>
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_GLOW::Element_GLOW()
{
    Identifier = "DEFAULT_PT_GLOW";
    Name = "GLOW";
    Colour = 0x445464;
    MenuVisible = 1;
    MenuSection = SC_LIQUID;
    Enabled = 1;

    Advection = 0.3f;
    AirDrag = 0.02f;
    AirLoss = 0.98f;
    Loss = 0.8f;
    Collision = 0.0f;
    Gravity = 0.15f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 2;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 2;
    Weight = 40;
    Temperature = 315.15f;
    HeatConduct = 44;
    Description = "Glow, Glows under pressure.";

    Properties = TYPE_LIQUID | PROP_NEUTPASS | PROP_LIFE_DEC;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    GammaAbsorption = 30.0f;
    Element::Update = &Element_GLOW::Update;
    Element::Graphics = &Element_GLOW::Graphics;
}

Element MakeElement_GLOW()
{
    return Element_GLOW();
}

namespace
{
// |a| + |b| of two readings, kept inside the int range.
int Magnitudes(int a, int b)
{
    // Widened before the absolute value is taken, because the magnitude of the lowest int does not
    // fit in an int.
    const long long sum = std::llabs((long long)a) + std::llabs((long long)b);
    return int(std::min(sum, (long long)INT_MAX));
}
}

int Element_GLOW::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    const bool gone = ScanNeighbours(pmap, x, y, 1, [&](int r, int dx, int dy) {
        if (TYP(r) != PT_WATR || !rng.Chance(1, 400))
            return false;
        // One glow converts one water: returning true stops the scan, so a killed particle cannot
        // react again.
        sim->KillPart(i);
        sim->ChangePartType(ID(r), x + dx, y + dy, PT_DEUT);
        parts[ID(r)].life = 10;
        return true;
    });
    // Leaves before the readings are stored, as slot i no longer holds this glow.
    if (gone)
        return 1;
    Particle &self = parts[i];
    const int cx = x / CELL, cy = y / CELL;
    // The fraction is cut off after scaling, so pressure is kept in steps of a sixteenth: 4.0 is
    // stored as 64.
    self.ctype = TruncateToInt(sim->pressure[cy][cx] * 16.0f);
    // The two components are added before the magnitude is taken, so 1 and -1 cancel to 0. The
    // particle's own speed counts four times as much as the air's.
    self.tmp = Magnitudes(TruncateToInt((sim->velocityX[cy][cx] + sim->velocityY[cy][cx]) * 16.0f),
                          TruncateToInt((self.vx + self.vy) * 64.0f));
    return 0;
}

int Element_GLOW::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *, int *colR,
                           int *colG, int *colB, int *, int *fireR, int *fireG, int *fireB)
{
    // At rest green and blue both sit at 64. A pressure of 4 stores 64 and raises green to 128,
    // while -4 brings it to 0. Red follows temp: the default 315.15 gives 72. The fire channels
    // are limited to 128 and then scaled by 0.02, so they reach at most 2.
    const float pressure = float(cpart->ctype), motion = float(cpart->tmp);
    *fireR = int(ClampFloat(cpart->temp - 307.13f, 0.0f, 128.0f) * 0.02f);
    *fireG = int(ClampFloat(pressure, 0.0f, 128.0f) * 0.02f);
    *fireB = int(ClampFloat(motion, 0.0f, 128.0f) * 0.02f);
    *colR = int(ClampFloat(cpart->temp - 243.13f, 0.0f, 255.0f));
    *colG = int(ClampFloat(pressure + 64.0f, 0.0f, 255.0f));
    *colB = int(ClampFloat(motion + 64.0f, 0.0f, 255.0f));
    *pixelMode |= FIRE_ADD;
    return 0;
}

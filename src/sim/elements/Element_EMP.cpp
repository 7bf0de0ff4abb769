#include "sim/elements/Element_EMP.h"
#include <algorithm>
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_EMP::Element_EMP()
{
    Identifier = "DEFAULT_PT_EMP";
    Name = "EMP";
    Colour = 0x66AAFF;
    MenuVisible = 1;
    MenuSection = SC_ELEC;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 3;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 121;
    Description = "Electromagnetic pulse. Breaks activated electronics.";

    Properties = TYPE_SOLID | PROP_LIFE_DEC;

    Element::Graphics = &Element_EMP::Graphics;
    Element::Discharge = &Element_EMP::Discharge;
}

Element MakeElement_EMP()
{
    return Element_EMP();
}

namespace
{
// Everything one discharge needs, built once from the trigger count. The members are listed in the order
// they are built: the tables draw nothing, but their order is kept with the probabilities they sit among.
struct Blast
{
    explicit Blast(int n)
        : selfBreak(ChanceOfAny(n, 1.0f / 48)), heatSelf(unsigned(n), 0.01f, 10),
          metlWeaken(ChanceOfAny(n, 1.0f / 300)), bmtlBreak(ChanceOfAny(n, 0.00625f)),
          heatMetal(unsigned(n), 1.0f / 280, 10), metlBreak(ChanceOfAny(n / 2, 0.00625f)),
          wifiScramble(ChanceOfAny(n, 0.125f)), wifiBreak(ChanceOfAny(n, 0.0625f)),
          swchBreak(ChanceOfAny(n, 0.01f)), heatSwitch(unsigned(n), 0.01f, 10), arayBreak(ChanceOfAny(n, 1.0f / 60)),
          dlayScramble(ChanceOfAny(n, 1.0f / 70))
    {
    }

    float selfBreak;
    BinomialGenerator heatSelf;
    float metlWeaken;
    float bmtlBreak;
    BinomialGenerator heatMetal;
    float metlBreak;
    float wifiScramble;
    float wifiBreak;
    float swchBreak;
    BinomialGenerator heatSwitch;
    float arayBreak;
    float dlayScramble;
};

// One fresh uniform draw against a probability.
bool Happens(RandomGenerator &rng, float probability)
{
    return rng.Uniform01() < probability;
}

// Heat of `step` kelvin per success drawn from the table, on a fresh uniform draw.
void Heat(RandomGenerator &rng, Particle &part, const BinomialGenerator &table, float step)
{
    const unsigned count = table.Draw(rng.Uniform01());
    part.temp = ClampFloat(part.temp + step * float(count), 0.0f, 99999.0f);
}

void Warm(Particle &part, float by)
{
    part.temp = ClampFloat(part.temp + by, 0.0f, 99999.0f);
}

// The pixel coordinate a source acts from: the position truncated. A position no number or far outside
// gives a coordinate outside the field, so the square finds nothing there.
int SourceCoordinate(float v)
{
    return (v > -1000.0f && v < 100000.0f) ? int(v) : -1000;
}

// What one source does to the particle at (cx, cy) of its square.
void StrikeCell(Simulation *sim, RandomGenerator &rng, const Blast &blast, bool electronic, int cx, int cy)
{
    const int r = sim->pmap[cy][cx];
    if (!r)
        return;
    const int j = ID(r);
    Particle &p = sim->parts[j];
    const int t = TYP(r);
    if (electronic)
    {
        if (t == PT_BMTL)
        {
            Heat(rng, p, blast.heatMetal, 3000.0f);
            if (Happens(rng, blast.bmtlBreak))
            {
                sim->ChangePartType(j, cx, cy, PT_BRMT);
                Warm(p, 1000.0f);
            }
            return;
        }
        if (t == PT_WIFI)
        {
            if (Happens(rng, blast.wifiScramble))
                p.temp = float(rng.Between(0, 99998));
            if (Happens(rng, blast.wifiBreak) && sim->CreatePart(j, cx, cy, PT_BREC) >= 0)
                Warm(p, 1000.0f);
            return;
        }
        if (t == PT_METL)
        {
            Heat(rng, p, blast.heatMetal, 3000.0f);
            if (Happens(rng, blast.metlWeaken))
            {
                sim->ChangePartType(j, cx, cy, PT_BMTL);
                if (Happens(rng, blast.metlBreak))
                {
                    sim->ChangePartType(j, cx, cy, PT_BRMT);
                    Warm(p, 1000.0f);
                }
            }
            return;
        }
    }
    switch (t)
    {
    case PT_DLAY:
        if (Happens(rng, blast.dlayScramble))
            p.temp = float(rng.Between(0, 255)) + 273.15f;
        break;
    case PT_ARAY:
        if (Happens(rng, blast.arayBreak) && sim->CreatePart(j, cx, cy, PT_BREC) >= 0)
            Warm(p, 1000.0f);
        break;
    case PT_SWCH:
        if (Happens(rng, blast.swchBreak))
            sim->ChangePartType(j, cx, cy, PT_BREC);
        // Only while the particle is still there: a script may have disabled BREC, which removes it.
        if (p.type)
            Heat(rng, p, blast.heatSwitch, 2000.0f);
        break;
    default:
        break;
    }
}
}

int Element_EMP::Discharge(Simulation *sim, int triggerCount)
{
    // A count can only be made below 1 from outside the spark's trigger; there is nothing to discharge.
    if (triggerCount < 1)
        return 0;
    RandomGenerator &rng = sim->rng;
    const Blast blast(triggerCount);
    for (int i = 0; i <= sim->lastActiveIndex; i++)
    {
        Particle &part = sim->parts[i];
        bool electronic;
        switch (part.type)
        {
        case PT_SPRK:
            electronic = part.ctype == PT_PSCN || part.ctype == PT_NSCN || part.ctype == PT_NTCT ||
                         part.ctype == PT_PTCT || part.ctype == PT_SWCH || part.ctype == PT_INST;
            break;
        case PT_SWCH:
            // Steady on (10) and off (0) switches carry nothing.
            if (part.life == 0 || part.life == 10)
                continue;
            electronic = true;
            break;
        case PT_WIRE:
            if (part.ctype <= 0)
                continue;
            electronic = true;
            break;
        default:
            continue;
        }
        const int sx = SourceCoordinate(part.x), sy = SourceCoordinate(part.y);
        if (electronic)
        {
            Heat(rng, part, blast.heatSelf, 3000.0f);
            if (Happens(rng, blast.selfBreak))
            {
                const bool toBrec = rng.Chance(2, 5);
                // The map entry lives at the rounded pixel, which the truncated source position misses
                // when a script has moved the particle off whole pixels.
                int px, py;
                if (Simulation::PixelOf(part, px, py))
                    sim->ChangePartType(i, px, py, toBrec ? PT_BREC : PT_NTCT);
            }
        }
        for (int rx = -2; rx <= 2; rx++)
            for (int ry = -2; ry <= 2; ry++)
            {
                const int cx = sx + rx, cy = sy + ry;
                if (Simulation::InField(cx, cy))
                    StrikeCell(sim, rng, blast, electronic, cx, cy);
            }
    }
    return 0;
}

int Element_EMP::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *, int *, int *colR, int *colG,
                          int *colB, int *, int *, int *, int *)
{
    if (cpart->life)
    {
        // Any life past these bounds gives the same colour once the renderer limits it to 0..255.
        const int life = std::clamp(cpart->life, -1000, 1000);
        *colR = int(life * 1.5);
        *colG = *colR;
        *colB = 200 - life;
    }
    return 0;
}

#include "sim/elements/Element_VIRS.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

namespace
{
bool IsVirus(int t)
{
    return t == PT_VIRS || t == PT_VRSS || t == PT_VRSG;
}

// A cure countdown or lifetime limit written from outside as NaN or below 0 counts as none.
float Count(float v)
{
    return v > 0.0f ? v : 0.0f;
}

// The air pressure as a whole number for the burning chance; NaN counts as 0, the ends saturate.
int WholePressure(float p)
{
    if (!(p == p))
        return 0;
    if (p >= 1e6f)
        return 1000000;
    if (p <= -1e6f)
        return -1000000;
    return int(p);
}
}

Element_VIRS::Element_VIRS()
{
    Identifier = "DEFAULT_PT_VIRS";
    Name = "VIRS";
    Colour = 0xFE11F6;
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
    Weight = 31;
    Temperature = 345.15f;
    HeatConduct = 251;
    Description = "Virus. Turns everything it touches into virus.";
    HudShowsTmp2 = true;

    Properties = TYPE_LIQUID | PROP_NEUTPASS | PROP_DEADLY;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = 305.0f;
    LowTemperatureTransition = PT_VRSS;
    HighTemperature = 673.0f;
    HighTemperatureTransition = PT_VRSG;

    Element::Update = &Element_VIRS::Update;
    Element::Graphics = &Element_VIRS::Graphics;
    Element::Create = &Element_VIRS::Create;
}

Element MakeElement_VIRS()
{
    return Element_VIRS();
}

void Element_VIRS::Create(Simulation *sim, int i, int, int, int, int)
{
    sim->parts[i].pavg[1] = 250.0f;
}

int Element_VIRS::Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int, Particle *parts,
                         int (*pmap)[XRES])
{
    Particle &p = parts[i];
    RandomGenerator &rng = sim->rng;
    // One random word feeds several decisions; each decision shifts out the bits it used.
    int c = rng.Next31();

    p.pavg[0] = Count(p.pavg[0]);
    p.pavg[1] = Count(p.pavg[1]);

    // Curing: count down on about half the frames, then become what the particle was before.
    if (p.pavg[0] > 0.0f)
    {
        if (!(c & 1))
            p.pavg[0] -= 1.0f;
        if (p.pavg[0] > 0.0f)
            return 0;
        // A former element that names none (written from outside) is treated as none: the virus vanishes.
        const int former = unsigned(p.tmp2) < unsigned(PT_NUM) ? p.tmp2 : 0;
        sim->ChangePartType(i, x, y, former);
        p.tmp2 = 0;
        p.pavg[0] = 0.0f;
        p.pavg[1] = 0.0f;
        return 0;
    }

    // A limited lifetime runs out by one in eight frames.
    if (p.pavg[1] > 0.0f)
    {
        if (!(c & 7))
        {
            const float before = p.pavg[1];
            p.pavg[1] -= 1.0f;
            if (before <= 1.0f)
            {
                sim->KillPart(i);
                return 1;
            }
        }
        c >>= 3;
    }

    for (int rx = -1; rx <= 1; rx++)
        for (int ry = -1; ry <= 1; ry++)
        {
            if (rx == 0 && ry == 0)
            {
                c = rng.Next31();
                continue;
            }
            const int r = pmap[y + ry][x + rx];
            if (!r)
                continue;
            Particle &s = parts[ID(r)];
            const int t = TYP(r);
            if (IsVirus(t) && Count(s.pavg[0]) > 0.0f)
            {
                // The cure spreads, a little later at every step outward.
                p.pavg[0] = Count(s.pavg[0]) + ((c & 3) ? 2.0f : 1.0f);
                return 0;
            }
            if (t == PT_SOAP)
            {
                p.pavg[0] += 10.0f;
                if (!(c & 3))
                    sim->KillPart(ID(r));
                return 0;
            }
            if (t == PT_PLSM)
            {
                if (emptyNeighbours &&
                    rng.Chance(WholePressure(10.0f + sim->pressure[(y + ry) / CELL][(x + rx) / CELL]), 100))
                {
                    sim->CreatePart(i, x, y, PT_PLSM, -1);
                    return 1;
                }
                continue;
            }
            if (t != PT_DMND && !IsVirus(t))
            {
                if (!(c & 7))
                {
                    // Infected: the particle remembers what it was and becomes the virus of its temperature.
                    s.pavg[0] = 0.0f;
                    s.tmp2 = t;
                    s.pavg[1] = p.pavg[1] > 0.0f ? p.pavg[1] + 1.0f : 0.0f;
                    const int state = s.temp < 305.0f ? PT_VRSS : s.temp > 673.0f ? PT_VRSG : PT_VIRS;
                    sim->ChangePartType(ID(r), x + rx, y + ry, state);
                }
                c >>= 3;
                continue;
            }
            // Diamond or another virus: a proton beside it lifts the lifetime limit.
            if (TYP(sim->photons[y + ry][x + rx]) == PT_PROT)
                p.pavg[1] = 0.0f;
        }
    return 0;
}

int Element_VIRS::Graphics(const GraphicsContext *, Particle *, int, int, int *pixelMode, int *, int *, int *, int *,
                           int *, int *, int *, int *)
{
    *pixelMode |= PMODE_BLUR | NO_DECO;
    return 1;
}

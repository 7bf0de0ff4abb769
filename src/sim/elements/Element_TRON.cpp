#include "sim/elements/Element_TRON.h"
#include <cmath>
#include <mutex>
#include "core/Colour.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

namespace
{
// Shared by every simulation of the process (the game's and a thumbnail worker's): written once under
// the flag, before any element table exists, and only read afterwards.
std::once_flag colourTableBuilt;
int colourTable[32];

constexpr int StepX[4] = {-1, 0, 1, 0};
constexpr int StepY[4] = {0, -1, 0, 1};

bool Inside(int x, int y)
{
    return x >= 5 && x <= XRES - 5 && y >= 5 && y <= YRES - 5;
}
}

Element_TRON::Element_TRON()
{
    Identifier = "DEFAULT_PT_TRON";
    Name = "TRON";
    Colour = 0xA9FF00;
    MenuVisible = 1;
    MenuSection = SC_SPECIAL;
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
    Temperature = 0.0f;
    HeatConduct = 40;
    Description = "Smart particles, Travels in straight lines and avoids obstacles. Grows with time.";
    HudShowsTmp2 = true;

    Properties = TYPE_SOLID | PROP_LIFE_DEC | PROP_LIFE_KILL;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    Element::Update = &Element_TRON::Update;
    Element::Graphics = &Element_TRON::Graphics;
    Element::Create = &Element_TRON::Create;
    BuildColourTable();

    // A switch lets it through by its state.
    Move.Overrides = {{PT_SWCH, 3}};
}

Element MakeElement_TRON()
{
    return Element_TRON();
}

void Element_TRON::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    RandomGenerator &rng = sim->rng;
    int r = rng.Between(0, 359);
    int d = rng.Between(0, 3);
    part.tmp = (r << 7) | (d << 5) | 1;
    part.tmp2 = 4;
    part.life = 5;
}

void Element_TRON::BuildColourTable()
{
    std::call_once(colourTableBuilt, [] {
        // One set of outputs for all 32 hues: hues of 360 and more leave them as they were, so the entries
        // past 22 repeat entry 22.
        int r = 0, g = 0, b = 0;
        for (int k = 0; k < 32; k++)
        {
            HSVToRGB(k * 16, 255, 255, &r, &g, &b);
            colourTable[k] = r << 16 | g << 8 | b;
        }
    });
}

bool Element_TRON::CanMove(const Simulation *sim, int r, int t)
{
    if (!r)
        return true;
    const int type = TYP(r);
    const Particle &q = sim->parts[ID(r)];
    if (type == PT_SWCH && q.life >= 10)
        return true;
    if (type == PT_INVIS && q.tmp2 == 1)
        return true;
    // A fading particle that will be gone by the time the head arrives does not block it.
    const int props = sim->elements[type].Properties;
    if ((props & PROP_LIFE_KILL_DEC) && q.life > 0)
        return q.life < t;
    return (props & PROP_LIFE_DEC) && (props & PROP_LIFE_KILL) && q.life < t;
}

int Element_TRON::MeasureRoom(Simulation *sim, int x, int y, int direction, int, int L)
{
    if (L <= 0)
        return 0;
    const int dx = StepX[direction & 3], dy = StepY[direction & 3];
    auto open = [sim](int px, int py, int t) {
        return Inside(px, py) && CanMove(sim, sim->pmap[py][px], t) && !sim->wallMap[py / CELL][px / CELL];
    };
    int n = 0;
    for (int j = 1; j <= L; j++)
    {
        const int fx = x + j * dx, fy = y + j * dy;
        if (!open(fx, fy, j - 1))
            return n;
        n++;
        const int rem = L - j;
        if (rem < 2)
            continue;
        // To both sides, first (-dy, -dx), then (dy, dx).
        for (int s : {-1, 1})
        {
            const int sx = s * dy, sy = s * dx;
            for (int o = 1; o < rem; o++)
            {
                if (!open(fx + o * sx, fy + o * sy, j - 1 + o))
                    break;
                n++;
            }
        }
    }
    return n;
}

int Element_TRON::NewHead(Simulation *sim, int x, int y, int i, int direction)
{
    Particle &p = sim->parts[i];
    const int v = direction & 3;
    const int np = sim->CreatePart(-1, x + StepX[v], y + StepY[v], PT_TRON, -1);
    if (np < 0)
    {
        p.tmp |= Crashed;
        return -1;
    }
    Particle &q = sim->parts[np];
    // Every 48 moves the trail grows by one.
    if (p.life > 99)
    {
        if (!(p.tmp & NoGrowth))
            p.tmp2++;
        p.life = 5;
    }
    q.tmp = (p.tmp & InheritedByHead) + (v << DirectionShift) + Head;
    // A head made further on in the particle array would otherwise move again in this frame.
    if (np > i)
        q.tmp |= Wait;
    q.ctype = p.ctype;
    q.tmp2 = p.tmp2;
    q.life = p.life + 2;
    return 1;
}

int Element_TRON::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
    Particle &p = parts[i];
    if (p.tmp & Wait)
    {
        p.tmp &= ~Wait;
        return 0;
    }
    if (!(p.tmp & Head))
    {
        if (p.tmp & NoFade)
            p.life++;
        return 0;
    }

    const int d = (p.tmp >> DirectionShift) & 3;
    const int L = p.tmp2;
    RandomGenerator &rng = sim->rng;
    const int r = rng.Between(0, 339);

    int a, b = 0, c = 0;
    int roomA;
    int v = -1;
    if ((r == 1 || r == 3) && !(p.tmp & Steady))
    {
        // Now and then a turn at random.
        a = (d + r) % 4;
        roomA = MeasureRoom(sim, x, y, a, i, L);
        if (roomA >= L)
            v = a;
        b = d;
        c = (a + 2) % 4;
    }
    else
    {
        a = d;
        roomA = MeasureRoom(sim, x, y, a, i, L);
        if (roomA >= L)
            v = a;
        else if (p.tmp & Steady)
        {
            b = (d + 1) % 4;
            c = (d + 3) % 4;
        }
        else
        {
            b = (d + 1 + 2 * rng.Between(0, 1)) % 4;
            c = (b + 2) % 4;
        }
    }
    if (v < 0)
    {
        // Blocked: the candidate with the most room, the earlier one on a tie.
        v = a;
        int best = roomA;
        const int roomB = MeasureRoom(sim, x, y, b, i, L);
        if (roomB > best)
        {
            v = b;
            best = roomB;
        }
        if (MeasureRoom(sim, x, y, c, i, L) > best)
            v = c;
    }

    NewHead(sim, x, y, i, v);
    p.tmp &= KeptBySegment;
    p.life = p.tmp2;
    return 0;
}

int Element_TRON::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *colA, int *colR,
                           int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    const int colour = colourTable[(cpart->tmp >> HueShift) & 31];
    *colR = (colour >> 16) & 0xFF;
    *colG = (colour >> 8) & 0xFF;
    *colB = colour & 0xFF;
    if (cpart->tmp & Head)
        *pixelMode |= PMODE_GLOW;
    if (cpart->tmp & Crashed)
    {
        *pixelMode |= FIRE_ADD | PMODE_FLARE;
        *fireR = *colR;
        *fireG = *colG;
        *fireB = *colB;
        *fireA = 255;
    }
    if (!(cpart->tmp & Head) && cpart->life < cpart->tmp2)
    {
        // Segments fade out as their time runs down. A length of 0 or a negative life (written from
        // outside) gives a ratio outside 0..1: it is clamped before it becomes an alpha.
        float alpha = float(cpart->life) / float(cpart->tmp2) * 255.0f;
        *pixelMode &= ~PMODE_FLAT;
        *pixelMode |= PMODE_BLEND;
        *colA = alpha >= 0.0f ? int(std::fmin(alpha, 255.0f)) : 0;
    }
    return 0;
}

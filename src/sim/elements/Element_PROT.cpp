/*
 * Runs protons: particles that act on whatever lies in the 3x3 block around them, warm one
 * neighbour and fuse when two meet head-on. Update first scans the block, then warms the last
 * cell, then settles a charge held in tmp, and last looks for another proton in its own cell. A
 * collision removes one proton and stores the energy in the survivor's tmp. When the survivor is
 * next updated, that charge picks the element it turns into.
 */
#include "sim/elements/Element_PROT.h"
#include <cmath>
#include "core/RandomGenerator.h"
#include "core/Numeric.h"
#include "sim/Simulation.h"
#include "sim/elements/DeuteriumBurst.h"
#include "sim/elements/SaturatedInt.h"

Element_PROT::Element_PROT()
{
    Identifier = "DEFAULT_PT_PROT";
    Name = "PROT";
    Colour = 0x990000;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Advection = 0.02f;
    Collision = -0.99f;
    Hardness = 0;
    Weight = -1;
    Temperature = 295.15f;
    HeatConduct = 61;

    Description = "Protons. Positively charged, remove sparks.";

    Properties = TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
    Element::Create = &Element_PROT::Create;

    Element::Update = &Element_PROT::Update;
    Element::Graphics = &Element_PROT::Graphics;

    // A proton goes through DEUT without pushing it; the contact rules do the rest.
    Move.PassesThrough = {PT_DEUT};
}

Element MakeElement_PROT()
{
    return Element_PROT();
}

void Element_PROT::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    // One of 36 headings, 0 to 350 in steps of 10.
    SetPolarVelocity(part, 2.0f, sim->rng.Between(0, 35) * 10);
    part.life = 680;
}

namespace
{
// The element a charged proton turns into, by the energy of the collision that charged it.
int FusionProduct(int energy)
{
    // Tested from the highest limit down, and each limit is exclusive: 421 gives URAN, while
    // exactly 420 falls through to POLO.
    if (energy > 500000)
        return PT_SING;
    if (energy > 700)
        return PT_PLUT;
    if (energy > 420)
        return PT_URAN;
    if (energy > 310)
        return PT_POLO;
    if (energy > 250)
        return PT_PLSM;
    if (energy > 100)
        return PT_O2;
    if (energy > 50)
        return PT_CO2;
    return PT_NBLE;
}
}

// Returns 1 once the proton is gone and 0 otherwise. The block is read without a field check, so
// (x, y) must lie at least one cell inside the map.
int Element_PROT::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    // Row by row: the last cell seen is (x + 1, y + 1), the one warmed below.
    int lastType = 0, lastIndex = 0;
    for (int ny = y - 1; ny <= y + 1; ny++)
        for (int nx = x - 1; nx <= x + 1; nx++)
        {
            const int r = pmap[ny][nx];
            const int t = TYP(r);
            const int n = ID(r);
            lastType = t;
            lastIndex = n;
            if (!t)
                continue; // an empty cell names no particle, whatever NONE's record says
            Particle &other = parts[n];
            switch (t)
            {
            case PT_DEUT:
                // The chance grows with the stored life: at life 500 it is 6 in 1000.
                if (rng.Chance(other.life / 100 + 1, 1000))
                {
                    const float heat = float((long long)other.life * 500) + other.temp;
                    // Size and heat of the burst come from the particle, so it is killed only
                    // afterwards. A life of 10 at 295 degrees gives 10 * 500 + 295 = 5295 before
                    // clamping.
                    ReleaseBurst(sim, other.life, nx, ny, ClampFloat(heat, MIN_TEMP, MAX_TEMP), PT_PROT);
                    sim->KillPart(n);
                }
                break;
            case PT_WIFI:
            {
                const float T = self.temp;
                float shift = 0.0f;
                // The outer bands are tested first, or the milder ones would swallow them. Between
                // 273.15 and 373.15 nothing shifts; a proton at 400 adds 100.
                if (T < 173.15f)
                    shift = -1000.0f;
                else if (T < 273.15f)
                    shift = -100.0f;
                else if (T > 473.15f)
                    shift = 1000.0f;
                else if (T > 373.15f)
                    shift = 100.0f;
                other.temp = ClampFloat(other.temp + shift, MIN_TEMP, MAX_TEMP);
                break;
            }
            case PT_EXOT:
                other.ctype = PT_PROT;
                break;
            case PT_SPRK:
            {
                // A ctype that names no element is no conductor to go back to: the spark is removed.
                const int conductor = other.ctype > 0 && other.ctype < PT_NUM ? other.ctype : 0;
                // A true result is taken to mean the particle is gone. Clearing lastType keeps the
                // warming step off it when this was the last cell.
                if (sim->ChangePartType(n, nx, ny, conductor))
                    lastType = 0;
                else
                {
                    other.life = AddSaturated(other.life, 44);
                    other.ctype = 0;
                }
                break;
            }
            case PT_LCRY:
                if (other.life > 5 && rng.Chance(1, 10))
                {
                    if (sim->ChangePartType(i, x, y, PT_PHOT))
                        return 1;
                    // The slot is now a photon and the scan carries on with it. Doubling in 64
                    // bits and then saturating keeps a large life from overflowing.
                    self.life = SaturateInt((long long)self.life * 2);
                    self.ctype = 0x3FFFFFFF;
                }
                break;
            default:
            {
                // A hot proton sets burnable neighbours alight; otherwise a conductor gains 40
                // life. Since that needs a life of 4 or less, repeated contact cannot push it past
                // 44.
                const Element &el = sim->elements[t];
                if (self.temp > 773.15f && (el.Flammable || el.Explosive || t == PT_BANG))
                {
                    const float extra = ClampFloat(float((long long)el.Flammable * 5), MIN_TEMP, MAX_TEMP);
                    // The fire takes over the neighbour's slot but is placed in the proton's cell.
                    // The pressure rises even when no fire could be made.
                    const int fire = sim->CreatePart(n, x, y, PT_FIRE);
                    if (fire >= 0)
                        parts[fire].temp += extra;
                    sim->pressure[y / CELL][x / CELL] += 1.0f;
                }
                else if ((el.Properties & PROP_CONDUCTS) && other.life <= 4)
                    other.life += 40;
                break;
            }
            }
        }

    // The type is checked again because the scan may have killed this neighbour, as it does with a
    // bursting DEUT.
    if (lastType && lastType != PT_WIFI && parts[lastIndex].type)
    {
        Particle &warmed = parts[lastIndex];
        // Closes a quarter of the gap: a proton at 695.15 brings a neighbour at 295.15 to 395.15.
        // The proton keeps its own temperature.
        warmed.temp = ClampFloat((self.temp - warmed.temp) * 0.25f + warmed.temp, MIN_TEMP, MAX_TEMP);
    }

    if (self.tmp)
    {
        // A charge of 20 becomes NBLE at 20 * 100 = 2000 degrees, in a random cell of the block.
        // The proton is spent even if the product finds no place.
        const int product = FusionProduct(self.tmp);
        const int dy = rng.Between(-1, 1);
        const int dx = rng.Between(-1, 1);
        const int k = sim->CreatePart(-1, x + dx, y + dy, product);
        // Wide: a charge past 21 million would overflow the product in int.
        if (k >= 0)
            parts[k].temp = ClampFloat(float((long long)self.tmp * 100), MIN_TEMP, MAX_TEMP);
        sim->KillPart(i);
        return 1;
    }

    // The photon map names one particle per cell. When it names this proton there is no partner to
    // see, so the collision is left to a proton the map does not name.
    const int ahead = sim->photons[y][x];
    if (!ahead || ID(ahead) == i || TYP(ahead) != PT_PROT)
        return 0;
    Particle &o = parts[ID(ahead)];
    const float a1 = std::atan2(-self.vy, self.vx);
    const float a2 = std::atan2(-o.vy, o.vx);
    float d = a1 - a2;
    if (d < 0.0f)
        d += 6.28319f;
    // Head-on only: the two fly in opposite directions within about 0.015 radians.
    if (!(d > 3.12659f && d < 3.15659f))
        return 0;
    // Sum of both squared speeds. Two protons at speed 2 give 4 + 4 = 8 and pass each other; at
    // speed 3 they give 18 and fuse. A NaN fails the test below and also passes.
    const float energy = self.vx * self.vx + self.vy * self.vy + (o.vx * o.vx + o.vy * o.vy);
    if (!(energy > 10.0f))
        return 0;
    // Added rather than assigned, so a survivor hit again before its next update keeps the earlier
    // charge.
    o.tmp = AddSaturated(o.tmp, TruncateToInt(energy));
    sim->KillPart(i);
    return 1;
}

int Element_PROT::ReleaseBurst(Simulation *sim, int n, int x, int y, float temperature, int type)
{
    return DeuteriumBurst(sim, n, x, y, temperature, type, -1);
}

// The glow does not depend on the particle, and FIRE_BLEND is added to the modes already set.
int Element_PROT::Graphics(const GraphicsContext *, Particle *, int, int, int *pixelMode, int *, int *, int *, int *,
                           int *fireA, int *fireR, int *fireG, int *fireB)
{
    *fireA = 7;
    *fireR = 250;
    *fireG = 170;
    *fireB = 170;
    *pixelMode |= FIRE_BLEND;
    return 1;
}

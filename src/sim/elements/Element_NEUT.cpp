/*
 * Simulates neutrons, where one particle can stand for a whole bundle counted in tmp2. Update
 * first merges neutrons crowded on one pixel, then ages the particle in empty space, lets it split
 * fissile material under it, and finally transmutes or reacts with what lies around it. Merging
 * comes first so that fission sees the new bundle size. Graphics brightens the glow with the same
 * count. Whenever Update removes its own particle it returns 1 at once, since the slot may no
 * longer be used.
 */
#include "sim/elements/Element_NEUT.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include "core/Numeric.h"
#include "sim/elements/Element_FIRE.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"
#include "sim/elements/DeuteriumBurst.h"

Element_NEUT::Element_NEUT()
{
    Identifier = "DEFAULT_PT_NEUT";
    Name = "NEUT";
    Colour = 0x20E0FF;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Advection = 0.015f;
    Collision = -0.99f;
    Diffusion = 0.01f;
    Hardness = 0;
    Weight = -1;
    Temperature = 299.15f;
    HeatConduct = 60;

    Description = "Neutrons. Interact with matter in odd ways.";
    HudShowsTmp2 = true;

    Properties = TYPE_ENERGY;
    Element::Create = &Element_NEUT::Create;

    Element::Update = &Element_NEUT::Update;
    Element::Graphics = &Element_NEUT::Graphics;

    // Neutrons pass what lets them, trade places with what absorbs them or lets them in (the contact rules
    // decide what follows), and what they penetrate does not push them aside.
    Move.PassesProperties = PROP_NEUTPASS;
    Move.DisplacesProperties = PROP_NEUTABSORB | PROP_NEUTPENETRATE;
    Move.RefusesProperties = PROP_NEUTPENETRATE;
    Move.Overrides = {{PT_CNCT, 2}, {PT_INVIS, 2}};
}

Element MakeElement_NEUT()
{
    return Element_NEUT();
}

void Element_NEUT::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    RandomGenerator &rng = sim->rng;
    // The factor is 1/127, so the speed lies between about 1.01 and 2.01, in a random whole-degree
    // direction.
    float s = float(rng.Between(128, 255)) * 0.007874016f;
    SetPolarVelocity(part, s, rng.Between(0, 359));
    part.life = rng.Between(480, 959);
    part.tmp2 = 1;
}

namespace
{
// The fissile material under the neutron, pure or molten or vaporised: PT_PLUT, PT_URAN or 0.
int FissileUnder(const Particle *parts, int u)
{
    const int t = TYP(u);
    if (t == PT_PLUT || t == PT_URAN)
        return t;
    // In these states the particle's type says only which phase it is in; the material is in its
    // ctype.
    if (t == PT_LAVA || t == PT_PLSM || t == PT_GASEOUS)
    {
        const int c = parts[ID(u)].ctype;
        if (c == PT_PLUT || c == PT_URAN)
            return c;
    }
    return 0;
}

void Slow(Particle &n)
{
    // Applied once per neighbouring pixel of water, ice or snow. All nine pixels filled cost 1 -
    // 0.995^9, about 4.4 percent of the speed per update.
    n.vx = float(double(n.vx) * 0.995);
    n.vy = float(double(n.vy) * 0.995);
}

// Bundles that pile up on one pixel: the first other neutron is absorbed when a third turns up, the third
// when a fifth does. Only the list entries stamped in this frame count.
void Merge(Simulation *sim, int i, int x, int y)
{
    const PixelStack &stack = sim->Internals().pixelStacks[y][x];
    // A stack not stamped in this frame holds old indices, which may since belong to other
    // particles.
    if (stack.stamp != sim->frameCount || stack.count < 0)
        return;
    Particle *parts = sim->parts;
    Particle &self = parts[i];
    // State 0 has no neutron remembered, 1 has one, and 2 has seen another after it. With others A
    // to E, C makes A be absorbed and is remembered in its place, D only raises the state, and E
    // makes C be absorbed.
    int state = 0, remembered = -1;
    int e = stack.first, previous = -1;
    // At most six entries are visited, which bounds the work on a crowded pixel and lets one call
    // absorb two neutrons at the most.
    for (int k = 0; k <= 5; k++)
    {
        if (k > 0)
        {
            const StackLink &link = sim->stackLinks[previous];
            // The link is read from the previous entry, whose index was range-checked below. A
            // stale link, or one beyond the counted entries, ends the walk.
            if (link.stamp != sim->frameCount || stack.count < k)
                break;
            e = link.next;
        }
        if (e < 0 || e >= MAX_PARTICLES)
            break;
        // Set before the skip test, so that the walk goes on through entries that are not neutrons
        // or are this one.
        previous = e;
        if (e == i || parts[e].type != PT_NEUT)
            continue;
        if (state == 0)
        {
            remembered = e;
            state = 1;
        }
        else if (state == 1)
            state = 2;
        else
        {
            Particle &m = parts[remembered];
            // Saturating: counts a script set far up must not overflow.
            self.tmp2 = int(std::clamp<int64_t>(int64_t(self.tmp2) + m.tmp2, INT_MIN, INT_MAX));
            // A plain mean that ignores bundle sizes: 10 neutrons at 300 and 1 at 400 give 350.
            self.temp = (m.temp + self.temp) * 0.5f;
            // Killed only after its count and temperature have been taken over.
            sim->KillPart(remembered);
            remembered = e;
            state = 1;
        }
    }
}
}

int Element_NEUT::Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours,
                         Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    const int u = pmap[y][x];

    Merge(sim, i, x, y);

    // Neutrons age only in flight through empty space.
    if (!TYP(u) && self.life)
    {
        // A life of 0 never gets here, so such a neutron does not age at all; the removal below
        // needs a count that reaches 0 just now.
        self.life--;
        if (!self.life)
        {
            sim->KillPart(i);
            return 1;
        }
    }

    if (const int fissile = FissileUnder(parts, u))
    {
        const int odds = fissile == PT_PLUT ? 3 : 5;
        Particle &material = parts[ID(u)];
        // One chance in 3 for plutonium and in 5 for uranium; tmp is the fuel left, and spent
        // material no longer reacts.
        if (rng.Chance(1, odds) && material.tmp > 0)
        {
            // A bundle size a script made negative counts as the single neutron of a new particle.
            const int bundle = self.tmp2 >= 0 ? self.tmp2 : 1;
            int k;
            // k is the smaller of fuel and bundle. Fuel 10 with a bundle of 4 gives k = 4 and
            // leaves 6; fuel 3 with the same bundle gives k = 3 and leaves none.
            if (material.tmp > bundle)
            {
                k = bundle;
                material.tmp -= k;
            }
            else
            {
                k = material.tmp;
                material.tmp = 0;
            }
            const int n = sim->CreatePart(-3, x, y, PT_NEUT);
            if (n >= 0)
            {
                // Replaces the single neutron set by Create, so the new particle carries as many
                // neutrons as fuel was used.
                parts[n].tmp2 = k;
                // Must come before self is heated below, or the new neutron would receive k twice.
                parts[n].temp = self.temp + float(k);
            }
            material.temp += float(k);
            self.temp += float(k);
            // A second draw at the same odds: gamma follows one plutonium fission in 9 tries
            // overall, and one uranium fission in 25, while fuel lasts.
            if (rng.Chance(1, odds))
            {
                const int g = sim->CreatePart(-3, x, y, PT_GAMMA);
                if (g >= 0)
                    parts[g].temp = float(k);
            }
            Element_FIRE::Update(sim, i, x, y, emptyNeighbours, otherNeighbours, parts, pmap);
        }
    }

    // The centre is included, so the material the neutron is flying through reacts as well.
    for (int rx = -1; rx <= 1; rx++)
        for (int ry = -1; ry <= 1; ry++)
        {
            const int nx = x + rx, ny = y + ry;
            const int r = pmap[ny][nx];
            if (!r)
                continue;
            const int n = ID(r);
            Particle &other = parts[n];
            // The type comes from r, read before any change, so each pixel moves one step per
            // update. Gunpowder becomes dust now and can become PT_FWRK only in a later update.
            switch (TYP(r))
            {
            case PT_WATR:
                if (rng.Chance(3, 20))
                    sim->ChangePartType(n, nx, ny, PT_DSTW);
                // Outside the chance above: water slows the neutron whether or not it is changed.
                Slow(self);
                break;
            case PT_ICEI:
            case PT_SNOW:
                Slow(self);
                break;
            case PT_PLEX:
                if (rng.Chance(3, 200))
                    sim->ChangePartType(n, nx, ny, PT_GOO);
                break;
            case PT_NITR:
                if (rng.Chance(3, 200))
                    sim->ChangePartType(n, nx, ny, PT_DESL);
                break;
            case PT_GUNP:
                if (rng.Chance(3, 200))
                    sim->ChangePartType(n, nx, ny, PT_DUST);
                break;
            case PT_OIL:
            case PT_DESL:
                if (rng.Chance(3, 200))
                    sim->ChangePartType(n, nx, ny, PT_GAS);
                break;
            case PT_DUST:
                if (rng.Chance(1, 20))
                    sim->ChangePartType(n, nx, ny, PT_FWRK);
                break;
            case PT_DYST:
                if (rng.Chance(3, 200))
                    sim->ChangePartType(n, nx, ny, PT_YEST);
                break;
            case PT_YEST:
                // Certain, while the way back above has odds of 3 in 200, so yeast under neutrons
                // is mostly in its PT_DYST form.
                sim->ChangePartType(n, nx, ny, PT_DYST);
                break;
            case PT_FWRK:
                if (rng.Chance(1, 20))
                    other.ctype = PT_DUST;
                break;
            case PT_EXOT:
                if (rng.Chance(1, 20))
                    other.life = 1500;
                break;
            case PT_COAL:
            case PT_PLNT:
                if (rng.Chance(1, 20))
                    sim->CreatePart(n, nx, ny, PT_WOOD);
                break;
            case PT_BCOL:
                if (rng.Chance(1, 20))
                    sim->CreatePart(n, nx, ny, PT_SAWD);
                break;
            case PT_ACID:
                if (rng.Chance(1, 20))
                    sim->CreatePart(n, nx, ny, PT_ISOZ);
                break;
            case PT_RFRG:
                if (rng.Chance(1, 2))
                    sim->CreatePart(n, nx, ny, PT_GAS);
                else
                    sim->CreatePart(n, nx, ny, PT_CAUS);
                break;
            case PT_TTAN:
                if (rng.Chance(1, 20))
                {
                    // The neutron is absorbed, so the remaining neighbours are skipped too.
                    sim->KillPart(i);
                    return 1;
                }
                break;
            case PT_DEUT:
                // The odds grow with the stored life: a life of 240 gives 3 in 1000, and one below
                // 100 gives 1 in 1000.
                if (rng.Chance(other.life / 100 + 1, 1000))
                {
                    // The product in 64 bits: a life a script set far up must not overflow.
                    const float heat = ClampFloat(float(int64_t(other.life) * 500) + other.temp, 0.0f, MAX_TEMP);
                    // Runs before the kill because it still needs the life of the particle. With
                    // life 10 and temperature 300 the heat is 5300 before the clamp.
                    DeuteriumExplosion(sim, other.life, nx, ny, heat, PT_NEUT);
                    sim->KillPart(n);
                }
                break;
            default:
                break;
            }
        }
    return 0;
}

int Element_NEUT::DeuteriumExplosion(Simulation *sim, int n, int x, int y, float temperature, int type)
{
    return DeuteriumBurst(sim, n, x, y, temperature, type, 1);
}

// The glow grows with the square root of the bundle, so large bundles do not flood the screen at
// once: 1 neutron gives 89, 4 give 98 and 100 give 170.
int Element_NEUT::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *, int *, int *,
                           int *, int *fireA, int *fireR, int *fireG, int *fireB)
{
    // Larger bundles glow brighter; a count a script made negative draws as a single neutron.
    const int bundle = cpart->tmp2 >= 0 ? cpart->tmp2 : 1;
    *fireA = int(float(std::sqrt(double(bundle))) * 9.0625f) + 80;
    *fireR = 10;
    *fireG = 80;
    *fireB = 120;
    *pixelMode |= FIRE_ADD;
    return 1;
}

/*
 * Runs a rocket through three stages held in tmp: waiting at 0 or below, flying at 1, and bursting
 * at any higher value. A neighbouring flame launches it against gravity with a random fuse in
 * life, which PROP_LIFE_DEC counts down. When the fuse ends, the rocket is replaced by a shower of
 * embers in one colour from the table.
 */
#include "sim/elements/Element_FIRW.h"
#include <algorithm>
#include <cmath>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "records/FireworkColours.h"
#include "sim/elements/NeighbourScan.h"

Element_FIRW::Element_FIRW()
{
    Identifier = "DEFAULT_PT_FIRW";
    Name = "FIRW";
    Colour = 0xFFA040;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    Advection = 0.2f;
    AirDrag = 0.01f;
    AirLoss = 0.96f;
    Loss = 0.95f;
    Collision = -0.1f;
    Gravity = 0.1f;
    Falldown = 1;
    Weight = 55;
    Temperature = 295.15f;
    HeatConduct = 70;

    Description = "Fireworks! Colorful, set off by fire.";

    Properties = TYPE_PART | PROP_LIFE_DEC;

    GammaAbsorption = 30.0f;
    Element::Update = &Element_FIRW::Update;
    Element::Graphics = &Element_FIRW::Graphics;
}

Element MakeElement_FIRW()
{
    return Element_FIRW();
}

namespace
{
float RandomAngle(RandomGenerator &rng)
{
    return float(rng.Between(0, 6283)) * 0.001f;
}
}

unsigned Element_FIRW::TableColour(int entry)
{
    // Each entry takes three bytes, so 250 is limited to 199 and reads bytes 597 to 599.
    const size_t k = size_t(std::clamp(entry, 0, 199)) * 3;
    return unsigned(FireworkColourTable[k]) << 16 | unsigned(FireworkColourTable[k + 1]) << 8 | FireworkColourTable[k + 2];
}

void Element_FIRW::GravityDirection(Simulation *sim, int x, int y, float strength, float &gx, float &gy)
{
    RandomGenerator &rng = sim->rng;
    sim->GravityAt(x, y, strength, 1.0f, gx, gy);
    // Below a length of about 0.03 gravity counts as absent, and a random push of half the
    // strength is added.
    if (gx * gx + gy * gy < 0.001f)
    {
        const float a = RandomAngle(rng);
        gx += std::sin(a) * 0.5f * strength;
        gy += std::cos(a) * 0.5f * strength;
    }
    // Launches divide by the length of this vector. Where it is still (nearly) nothing, or not a number at
    // all (a script can zero the rocket's own gravity or make it wild), the random direction alone is used.
    const float length2 = gx * gx + gy * gy;
    // Written as a negated range because comparisons with NaN are false, so NaN also lands in this
    // branch.
    if (!(length2 > 1e-12f && length2 < 1e30f))
    {
        const float a = RandomAngle(rng);
        gx = std::sin(a);
        gy = std::cos(a);
    }
}

int Element_FIRW::Burst(Simulation *sim, int i, int x, int y, unsigned colour)
{
    RandomGenerator &rng = sim->rng;
    // A copy, so each ember inherits from the same snapshot of the rocket's velocity and
    // decoration colour.
    const Particle rocket = sim->parts[i];
    for (int attempt = 0; attempt < 40; attempt++)
    {
        const int e = sim->CreatePart(-3, x, y, PT_EMBR);
        // A failed attempt is not repeated, so a crowded spot yields fewer than 40 embers.
        if (e < 0)
            continue;
        Particle &ember = sim->parts[e];
        // Speeds run from 2.0 to 4.95 pixels per frame, on top of half the rocket's own velocity.
        const float speed = float(rng.Between(40, 99)) * 0.05f;
        const float angle = RandomAngle(rng);
        ember.vx = 0.5f * rocket.vx + std::cos(angle) * speed;
        ember.vy = 0.5f * rocket.vy + std::sin(angle) * speed;
        ember.ctype = int(colour);
        ember.tmp = 1;
        ember.life = rng.Between(70, 109);
        ember.temp = float(rng.Between(5750, 6249));
        ember.dcolour = rocket.dcolour;
    }
    sim->pressure[y / CELL][x / CELL] += 8.0f;
    sim->KillPart(i);
    // Update passes this 1 on to its caller, as particle i has been removed.
    return 1;
}

int Element_FIRW::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    if (self.tmp <= 0)
    {
        // The first flame around launches it.
        ScanNeighbours(pmap, x, y, 1, [&](int r, int, int) {
            const int rt = TYP(r);
            if (rt != PT_FIRE && rt != PT_PLSM && rt != PT_THDR)
                return false;
            self.tmp = 1;
            float gx, gy;
            GravityDirection(sim, x, y, sim->elements[PT_FIRW].Gravity, gx, gy);
            const int flight = rng.Between(20, 29);
            self.life = flight;
            // Away from gravity at 0.2 x (flight + 20) pixels per frame.
            const float length = std::sqrt(gx * gx + gy * gy);
            // A flight of 25 gives 0.2 x 45 = 9 pixels per frame. Dividing by length relies on
            // GravityDirection never returning a zero vector.
            self.vx -= gx * 0.2f * float(flight + 20) / length;
            self.vy -= gy * 0.2f * float(flight + 20) / length;
            // Stopping at the first flame matters, since a second one would add another launch
            // speed.
            return true;
        });
        return 0;
    }
    if (self.tmp == 1)
    {
        // The burst waits for the next call after tmp becomes 2. Until then the stagnant flag is
        // cleared on each call.
        if (self.life <= 0)
            self.tmp = 2;
        else
            self.flags &= ~FLAG_STAGNANT;
        return 0;
    }
    const int entry = rng.Between(0, 199);
    return Burst(sim, i, x, y, TableColour(entry));
}

int Element_FIRW::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *, int *, int *,
                           int *, int *, int *, int *, int *)
{
    if (cpart->tmp > 0)
        *pixelMode |= PMODE_GLOW;
    return 0;
}

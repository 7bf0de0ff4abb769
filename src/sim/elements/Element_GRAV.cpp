/*
 * Sets up a light dust whose colour follows its velocity and the frame count. Update starts a glow
 * by setting life on moving particles, PROP_LIFE_DEC runs it down, and Graphics reads life to
 * choose between the glowing and the plain look. The colour is built from triangle waves, each
 * scaled by a velocity component.
 */
#include "sim/elements/Element_GRAV.h"
#include <algorithm>
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/GraphicsContext.h"
#include "sim/Simulation.h"

Element_GRAV::Element_GRAV()
{
    Identifier = "DEFAULT_PT_GRAV";
    Name = "GRAV";
    Colour = 0x202020;
    MenuVisible = 1;
    MenuSection = SC_ZOZUVES;
    Enabled = 1;

    Advection = 0.7f;
    AirDrag = 0.0f;
    AirLoss = 1.0f;
    Loss = 1.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 1;
    Flammable = 10;
    Explosive = 0;
    Meltable = 0;
    Hardness = 30;
    Weight = 85;
    Temperature = 295.15f;
    HeatConduct = 70;
    Description = "Very light dust. Changes colour based on velocity.";

    Properties = TYPE_PART | PROP_LIFE_DEC;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    Element::Update = &Element_GRAV::Update;
    Element::Graphics = &Element_GRAV::Graphics;
}

Element MakeElement_GRAV()
{
    return Element_GRAV();
}

int Element_GRAV::Update(Simulation *sim, int i, int, int, int, int, Particle *parts, int[YRES][XRES])
{
    Particle &self = parts[i];
    // Moving dust now and then lights up; the draw is made whether or not it already glows.
    if (self.vx * self.vx + self.vy * self.vy >= 0.1f)
    {
        // The threshold above is on squared speed, so a speed of about 0.32 is enough. Drawing
        // first keeps the use of random numbers independent of life.
        const bool flash = sim->rng.Chance(1, 512);
        if (flash && self.life == 0)
            self.life = 48;
    }
    return 0;
}

namespace
{
// |value mod period - half|, the remainder keeping the dividend's sign: a triangle wave over the frames.
int Triangle(long long frame, int period)
{
    // With period 120, frame 0 gives 60, frame 60 gives 0 and frame 119 gives 59.
    const long long r = frame % period - period / 2;
    return int(r < 0 ? -r : r);
}

// colour + term in single precision, truncated.
int AddTerm(int colour, float term)
{
    // The fraction is dropped after each term, so the order of additions can change the result.
    return TruncateToInt(float(colour) + term);
}
}

int Element_GRAV::Graphics(const GraphicsContext *gc, Particle *cpart, int, int, int *pixelMode, int *colA, int *colR,
                           int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    // Without a simulation the waves stand still at frame 0.
    const long long frame = gc && gc->Sim ? gc->Sim->frameCount : 0;
    // A shift by a whole period changes nothing for frames from 0 up, so t120 equals t0, as s60
    // equals s0 below.
    const float t0 = float(Triangle(frame, 120)), t60 = float(Triangle(frame + 60, 120)),
                t120 = float(Triangle(frame + 120, 120));
    const float s0 = float(Triangle(frame, 60)), s30 = float(Triangle(frame + 30, 60)),
                s60 = float(Triangle(frame + 60, 60));
    const float vx = cpart->vx, vy = cpart->vy;

    // The base is a dark grey, which a particle at rest keeps. At frame 0 with vx = 2 and vy = 0,
    // red and blue become 20 + 60 * 2 = 140 while green stays 20.
    int r = 20, g = 20, b = 20;
    if (vx > 0.0f)
    {
        r = AddTerm(r, t0 * vx);
        g = AddTerm(g, t60 * vx);
        b = AddTerm(b, t120 * vx);
    }
    if (vy > 0.0f)
    {
        r = AddTerm(r, t60 * vy);
        g = AddTerm(g, t120 * vy);
        b = AddTerm(b, t0 * vy);
    }
    if (vx < 0.0f)
    {
        // The minus sign cancels the negative velocity, so these terms also brighten.
        r = AddTerm(r, -(t120 * vx));
        g = AddTerm(g, -(t0 * vx));
        b = AddTerm(b, -(t60 * vx));
    }
    // Upward motion uses the 60-frame waves, which peak at 30 and repeat twice as often.
    if (vy < 0.0f)
    {
        r = AddTerm(r, -(s0 * vy));
        g = AddTerm(g, -(s30 * vy));
        b = AddTerm(b, -(s60 * vy));
    }
    *colR = r;
    *colG = g;
    *colB = b;

    // A fresh flash has life 48 and so alpha 4 * 48 + 60 = 252. Tripling is done in 64 bits so
    // that a large colour cannot overflow before the cap at 255.
    if (cpart->life)
    {
        *pixelMode = PMODE_GLOW | PMODE_FLARE | PMODE_ADD | FIRE_ADD;
        *fireR = int(std::min<long long>(3LL * r, 255));
        *fireG = int(std::min<long long>(3LL * g, 255));
        *fireB = int(std::min<long long>(3LL * b, 255));
        // A glow lasts 48 frames; a wild life from a script saturates the alpha just the same.
        const int alpha = 4 * std::clamp(cpart->life, -1000, 1000) + 60;
        *fireA = alpha;
        *colA = alpha;
    }
    else
        *pixelMode = PMODE_ADD;
    return 0;
}

/*
 * Runs a liquid with reversed state changes that paints what it touches. Update mixes its
 * decoration colour into nearby particles, a little each time, while Graphics takes its own colour
 * from the wavelength mask in ctype and adds a glow that grows with speed. The gas form uses the
 * same functions.
 */
#include "sim/elements/Element_BIZR.h"
#include <bit>
#include <cmath>
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_BIZR::Element_BIZR()
{
    Identifier = "DEFAULT_PT_BIZR";
    Name = "BIZR";
    Colour = 0x00FF77;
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
    Weight = 30;
    Temperature = 295.15f;
    HeatConduct = 29;
    Description = "Bizarre... contradicts the normal state changes. Paints other elements with its deco color.";
    HudShowsWavelengths = true;

    Properties = TYPE_LIQUID;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    // Cooling below 100 gives the gas and heating above 400 the solid, the reverse of the usual
    // order.
    LowTemperature = 100.0f;
    LowTemperatureTransition = PT_BIZRG;
    HighTemperature = 400.0f;
    HighTemperatureTransition = PT_BIZRS;
    Element::Create = &Element_BIZR::Create;
    Element::Update = &Element_BIZR::Update;
    Element::Graphics = &Element_BIZR::Graphics;

    // It flows through filters, which colour it.
    Move.Overrides = {{PT_FILT, 2}};
}

Element MakeElement_BIZR()
{
    return Element_BIZR();
}

void Element_BIZR::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.ctype = 0x47FFFF;
}

namespace
{
bool IsBizarre(int t)
{
    return t == PT_BIZR || t == PT_BIZRG || t == PT_BIZRS;
}

// One channel drawn 5 % of the way towards the painter's; w is 1 - 0.95 in single precision
// (0.050000012), not the float nearest 0.05.
unsigned Blend(unsigned neighbour, unsigned painter)
{
    // A neighbour at 200 and a painter at 100 give 195. The fraction is cut off, so a rising
    // channel stops short of its goal: with a painter at 255, 236 gives 236.95 and stays at 236.
    constexpr float keep = 0.95f;
    constexpr float w = 1.0f - keep;
    return unsigned(keep * float(neighbour) + w * float(painter)) & 0xFFu;
}

// A product for a colour output, saturated: a script may give a particle any velocity.
int ColourProduct(int channel, float k)
{
    const float v = float(channel) * k;
    // Only NaN differs from itself. It has to be caught first, as it would fail both range tests
    // below and has no int value.
    if (v != v)
        return 0;
    // This is the largest float below 2 to the power 31. Converting a float beyond the int range
    // is undefined, so both ends are cut off before the cast.
    if (v >= 2147483520.0f)
        return 2147483647;
    if (v <= -2147483520.0f)
        return -2147483647;
    return int(v);
}
}

int Element_BIZR::Update(Simulation *, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    const unsigned painter = parts[i].dcolour;
    // Colour 0 means undecorated; without this exit it would slowly fade the decoration of its
    // neighbours.
    if (!painter)
        return 0;
    ScanNeighbours(pmap, x, y, 2, [&](int r, int, int) {
        // The three forms do not paint each other, so each keeps its own decoration.
        if (IsBizarre(TYP(r)))
            return false;
        unsigned &n = parts[ID(r)].dcolour;
        unsigned painted = 0;
        // All four bytes are mixed, the opacity too: an undecorated neighbour of an opaque painter
        // starts at opacity 12, from 12.75, and becomes more opaque with each update.
        for (int shift = 0; shift < 32; shift += 8)
            painted |= Blend((n >> shift) & 0xFFu, (painter >> shift) & 0xFFu) << shift;
        n = painted;
        return false;
    });
    return 0;
}

int Element_BIZR::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *, int *colR,
                           int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    // The wavelength mask: bit 0 the blue end, bit 29 the red end; the bands overlap in bits 9..11 and 18..20.
    const unsigned mask = unsigned(cpart->ctype) & 0x3FFFFFFFu;
    // An empty mask leaves the colour that was passed in.
    if (mask)
    {
        const int r = std::popcount((mask >> 18) & 0xFFFu);
        const int g = std::popcount((mask >> 9) & 0xFFFu);
        const int b = std::popcount(mask & 0xFFFu);
        // Dividing by the number of set bits keeps the brightness similar for narrow and wide
        // masks. The starting ctype has 2 red, 10 green and 12 blue bits, so q is 624 / 25 = 24
        // and the colour is 48, 240, 288.
        const int q = 624 / (r + g + b + 1);
        *colR = r * q;
        *colG = g * q;
        *colB = b * q;
    }
    const float s = std::fabs(cpart->vx) + std::fabs(cpart->vy);
    if (s > 0.0f)
    {
        // At a speed sum of 5 the glow equals the colour itself, and at 1 it is a fifth of it. A
        // particle at rest gets only the blur.
        const float k = 0.2f * s;
        *fireA = 255;
        *fireR = ColourProduct(*colR, k);
        *fireG = ColourProduct(*colG, k);
        *fireB = ColourProduct(*colB, k);
        *pixelMode |= PMODE_BLUR | FIRE_ADD;
    }
    else
        *pixelMode |= PMODE_BLUR;
    return 0;
}

#include "sim/elements/Element_BRAY.h"
#include <algorithm>
#include <climits>
#include "sim/Simulation.h"
#include "sim/elements/Element_FILT.h"

Element_BRAY::Element_BRAY()
{
    Identifier = "DEFAULT_PT_BRAY";
    Name = "BRAY";
    Colour = 0xFFFFFF;
    // Ray points are made by ray emitters; the menu does not offer them.
    MenuVisible = 0;
    MenuSection = SC_ELEC;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Ray Point. Rays create points when they collide.";
    HudShowsWavelengths = true;

    Properties = TYPE_SOLID | PROP_LIFE_DEC | PROP_LIFE_KILL;
    Element::Create = &Element_BRAY::Create;
    Element::Graphics = &Element_BRAY::Graphics;
}

Element MakeElement_BRAY()
{
    return Element_BRAY();
}

void Element_BRAY::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 30;
}

int Element_BRAY::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *colA, int *colR,
                           int *colG, int *colB, int *, int *, int *, int *)
{
    // The fading alphas are worked out in 64 bits, since a save or a script can give a point any life;
    // what lies below 0 the renderer clamps anyway.
    const long long life = cpart->life;
    const auto alpha = [](long long a) { return int(std::clamp(a, (long long)INT_MIN, 255LL)); };
    bool coloured = false;
    switch (cpart->tmp)
    {
    case 0: // an ordinary point fades over its 30 frames
        *colA = alpha(life * 7);
        coloured = true;
        break;
    case 1: // a collision point fades over its 1020 frames
        *colA = alpha(life / 4);
        coloured = true;
        break;
    case 2: // an erasing point
        *colR = 255;
        *colG = 150;
        *colB = 50;
        *colA = alpha(life * 100);
        break;
    default:
        *colA = 255;
        break;
    }
    if (coloured && (cpart->ctype & 0x3FFFFFFF))
        Element_FILT::WavelengthColour(cpart->ctype, *colR, *colG, *colB);
    *pixelMode = (*pixelMode & ~PMODE) | PMODE_BLEND | PMODE_GLOW;
    return 0;
}

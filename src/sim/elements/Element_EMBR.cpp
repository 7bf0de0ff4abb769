/*
 * Embers are brief sparks that die on contact with ordinary matter. Create starts the countdown in
 * life, and Update kills the ember early when a powder, liquid or solid without PROP_SPARKSETTLE
 * is next to it. Graphics takes the colour from ctype or tmp, blends any decoration over it, and
 * then lets tmp choose the drawing style and life the fading.
 */
#include "sim/elements/Element_EMBR.h"
#include <algorithm>
#include "sim/GraphicsContext.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_EMBR::Element_EMBR()
{
    Identifier = "DEFAULT_PT_EMBR";
    Name = "EMBR";
    Colour = 0xFFF288;
    MenuVisible = 0;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    Advection = 0.4f;
    AirDrag = 0.001f;
    AirLoss = 0.99f;
    Loss = 0.9f;
    Gravity = 0.07f;
    Falldown = 1;
    Hardness = 20;
    Weight = 30;
    Temperature = 773.15f;
    HeatConduct = 29;

    Description = "Sparks. Formed by explosions.";

    Properties = TYPE_PART | PROP_LIFE_DEC | PROP_LIFE_KILL | PROP_SPARKSETTLE;
    Element::Create = &Element_EMBR::Create;
    Element::Update = &Element_EMBR::Update;
    Element::Graphics = &Element_EMBR::Graphics;

    // Embers move into empty space and little else, pass each other, and nothing pushes them aside.
    Move.IntoCode = 0;
    Move.ClearedByColumnPass = true;
    Move.Overrides = {{PT_EMBR, 2}};
}

Element MakeElement_EMBR()
{
    return Element_EMBR();
}

void Element_EMBR::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 50;
}

int Element_EMBR::Update(Simulation *sim, int i, int x, int y, int, int, Particle *, int pmap[YRES][XRES])
{
    // Column by column, top to bottom; embers carry PROP_SPARKSETTLE and so never quench each other.
    const bool gone = ScanNeighbours(pmap, x, y, 1, [&](int r, int, int) {
        const int props = sim->elements[TYP(r)].Properties;
        if ((props & (TYPE_PART | TYPE_LIQUID | TYPE_SOLID)) && !(props & PROP_SPARKSETTLE))
        {
            // Returning true stops the scan, which must not go on for an ember that no longer
            // exists.
            sim->KillPart(i);
            return true;
        }
        return false;
    });
    return gone ? 1 : 0;
}

int Element_EMBR::Graphics(const GraphicsContext *gc, Particle *cpart, int, int, int *pixelMode, int *colA, int *colR,
                           int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    // The low 24 bits of ctype hold red, green and blue. When they are all zero the colour is left
    // to tmp, which also guarantees that m below is at least 1 and can be divided by.
    if (cpart->ctype & 0xFFFFFF)
    {
        int r = (cpart->ctype >> 16) & 0xFF, g = (cpart->ctype >> 8) & 0xFF, b = cpart->ctype & 0xFF;
        const int m = std::max({r, g, b});
        if (m < 60)
        {
            // Dim colours are lifted until the brightest channel reaches 60.
            const float scale = 60.0f / float(m);
            // One common factor keeps the hue: 30, 15, 0 has a scale of 2 and becomes 60, 30, 0.
            r = int(float(r) * scale);
            g = int(float(g) * scale);
            b = int(float(b) * scale);
        }
        *colR = r;
        *colG = g;
        *colB = b;
    }
    else if (cpart->tmp)
        *colR = *colG = *colB = 255;

    const unsigned deco = cpart->dcolour;
    if (gc->Decorations && deco)
    {
        // The top byte is the opacity. Shifting by 8 divides by 256 rather than 255, so full white
        // over white gives 254 and the sum cannot exceed a byte for channels up to 255.
        const int a = int(deco >> 24);
        *colR = (*colR * (255 - a) + int((deco >> 16) & 0xFF) * a) >> 8;
        *colG = (*colG * (255 - a) + int((deco >> 8) & 0xFF) * a) >> 8;
        *colB = (*colB * (255 - a) + int(deco & 0xFF) * a) >> 8;
    }
    *fireR = *colR;
    *fireG = *colG;
    *fireB = *colB;

    // Wide arithmetic: a script can put any life into an ember; the renderer clamps the alphas.
    const long long life = cpart->life;
    auto alpha = [](long long v) { return int(std::clamp(v, -1000LL, 1000LL)); };
    switch (cpart->tmp)
    {
    // At the starting life of 50 the fire alpha is 140 and the colour alpha 260; the fire alpha
    // turns negative below life 15.
    case 1:
        *pixelMode = FIRE_ADD | PMODE_BLEND | PMODE_GLOW;
        *fireA = alpha(4 * life - 60);
        *colA = alpha(4 * life + 60);
        break;
    case 2:
        *pixelMode = PMODE_FLAT | FIRE_ADD;
        *fireA = 255;
        break;
    default:
        *pixelMode = PMODE_ADD | PMODE_SPARK;
        // Fading starts under 64, where four times life drops below 256; above that the incoming
        // alpha stands.
        if (life < 64)
            *colA = alpha(4 * life);
        break;
    }
    return 0;
}

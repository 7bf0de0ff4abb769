#pragma once
// Shared by the looks of fuels, flames, fireworks and explosives: one element graphics call made the way
// the renderer makes it.
#include "rendering/Renderer.h"
#include "sim/elements/FuelTestSupport.h"

// What a graphics function handed back.
struct Look
{
    int result, mode, a, r, g, b, fa, fr, fg, fb;
    unsigned Rgb() const { return unsigned(r) << 16 | unsigned(g) << 8 | unsigned(b); }
    unsigned FireRgb() const { return unsigned(fr) << 16 | unsigned(fg) << 8 | unsigned(fb); }
};

// The particle's element graphics as the renderer calls it: flat, opaque, the element's colour, no fire.
inline Look Draw(Renderer &ren, const Particle &part)
{
    Particle p = part;
    const Element &el = ren.Sim->elements[p.type];
    Look l{0, PMODE_FLAT, 255, int(el.Colour >> 16) & 0xFF, int(el.Colour >> 8) & 0xFF, int(el.Colour) & 0xFF,
           0, 0, 0, 0};
    const GraphicsContext context = ren.ElementContext();
    l.result = el.Graphics(&context, &p, 100, 100, &l.mode, &l.a, &l.r, &l.g, &l.b, &l.fa, &l.fr, &l.fg, &l.fb);
    return l;
}

#pragma once
// One element's graphics function called by itself, with the values the renderer starts a particle with
// and the renderer's own context (its palettes, its generator).
#include "rendering/Renderer.h"
#include "sim/elements/ElementCalls.h"

struct CalledLook
{
    int pixelMode, colA, colR, colG, colB, fireA, fireR, fireG, fireB;
    int cached; // the function's result
};

// The element's graphics function for one particle, starting from a flat pixel of the element's colour.
inline CalledLook DrawParticle(Simulation &sim, const Particle &part)
{
    Renderer ren(&sim);
    const Element &el = sim.elements[part.type];
    CalledLook d{PMODE_FLAT, 255, int((el.Colour >> 16) & 0xFF), int((el.Colour >> 8) & 0xFF), int(el.Colour & 0xFF),
            0, 0, 0, 0, 0};
    Particle copy = part;
    const GraphicsContext context = ren.ElementContext();
    d.cached = el.Graphics(&context, &copy, 100, 100, &d.pixelMode, &d.colA, &d.colR, &d.colG, &d.colB, &d.fireA,
                           &d.fireR, &d.fireG, &d.fireB);
    return d;
}

// A fresh particle of the type, with its start values, drawn by its graphics function.
inline CalledLook DrawNew(FieldArt &field, const Glyph &g, void (*adjust)(Particle &) = nullptr)
{
    const int i = field.Put(200, 200, g);
    EXPECT_GE(i, 0);
    Particle part = field.Sim().parts[i];
    if (adjust)
        adjust(part);
    return DrawParticle(field.Sim(), part);
}

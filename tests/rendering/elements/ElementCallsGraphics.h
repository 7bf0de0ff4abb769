#pragma once
// One element's graphics function called by itself, with the values the renderer starts a particle with
// and the renderer's own context (its palettes, its generator).
#include "ElementTurnGraphics.h"
#include "sim/elements/ElementCalls.h"

struct CalledLook
{
    int pixelMode, colA, colR, colG, colB, fireA, fireR, fireG, fireB;
    int cached; // the function's result
};

// The element's graphics function for one particle, starting from a flat pixel of the element's colour;
// the particle itself is left as it was.
inline CalledLook DrawParticle(Simulation &sim, const Particle &part)
{
    Particle copy = part;
    const Drawn d = RunGraphics(sim, copy);
    return {d.pixelMode, d.colA, d.colR, d.colG, d.colB, d.fireA, d.fireR, d.fireG, d.fireB, d.result};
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

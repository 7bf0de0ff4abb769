#pragma once
// One element's graphics function called outside a whole frame, for one drawn colour, with the renderer's
// context.
#include "rendering/Renderer.h"
#include "sim/elements/ElementTurn.h"

// What a graphics function made of the renderer's prepared values.
struct Drawn
{
    int result;
    int pixelMode, colA, colR, colG, colB, fireA, fireR, fireG, fireB;
};

// The element's graphics function for the particle, entered with the element's colour, alpha 255, pixel
// mode PMODE_FLAT and a zero fire colour, as the renderer prepares them.
inline Drawn RunGraphics(Simulation &sim, Particle &part)
{
    Renderer ren(&sim);
    const Element &el = sim.elements[part.type];
    Drawn d{0, PMODE_FLAT, 255, int(el.Colour >> 16 & 0xFF), int(el.Colour >> 8 & 0xFF), int(el.Colour & 0xFF), 0, 0,
            0, 0};
    EXPECT_NE(el.Graphics, nullptr);
    const GraphicsContext context = ren.ElementContext();
    if (el.Graphics)
        d.result = el.Graphics(&context, &part, 100, 100, &d.pixelMode, &d.colA, &d.colR, &d.colG, &d.colB, &d.fireA,
                               &d.fireR, &d.fireG, &d.fireB);
    return d;
}

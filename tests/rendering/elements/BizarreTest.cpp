// The looks of the elements of tests/sim/elements/BizarreTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <gtest/gtest.h>
#include "sim/elements/ElementCalls.h"
#include "ElementCallsGraphics.h"

namespace
{
// The colour counts the set bits of three overlapping bands of the mask, scaled so the sum is near 624;
// motion adds a fire glow of a fifth of the colour per unit of speed.
TEST(Bizarre, ColourFromTheWavelengthMask)
{
    struct Case
    {
        const char *name;
        int type, ctype;
        float vx, vy;
        int r, g, b;
        int fireA, fr, fg, fb;
    };
    const Case cases[] = {
        {"new, at rest", PT_BIZR, 0x47FFFF, 0.0f, 0.0f, 48, 240, 288, 0, 0, 0, 0},
        {"new, moving", PT_BIZR, 0x47FFFF, 1.0f, 0.0f, 48, 240, 288, 255, 9, 48, 57},
        {"moving the other way", PT_BIZRG, 0x47FFFF, 0.0f, -1.0f, 48, 240, 288, 255, 9, 48, 57},
        {"no mask keeps the element colour", PT_BIZR, 0, 0.0f, 0.0f, 0x00, 0xFF, 0x77, 0, 0, 0, 0},
        {"bits above 29 are no wavelengths", PT_BIZRS, int(0xC0000000u), 0.0f, 0.0f, 0x00, 0xE4, 0x55, 0, 0, 0, 0},
        {"red end only", PT_BIZR, 0x3FF00000, 0.0f, 0.0f, 10 * 52, 1 * 52, 0, 0, 0, 0, 0},
        {"every wavelength", PT_BIZR, -1, 0.0f, 0.0f, 12 * 16, 12 * 16, 12 * 16, 0, 0, 0, 0},
    };
    FieldArt field;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        const int i = field.Put(200, 200, Glyph(c.type).Ctype(c.ctype));
        Particle part = field.Sim().parts[i];
        part.vx = c.vx;
        part.vy = c.vy;
        CalledLook d = DrawParticle(field.Sim(), part);
        EXPECT_EQ(d.colR, c.r);
        EXPECT_EQ(d.colG, c.g);
        EXPECT_EQ(d.colB, c.b);
        EXPECT_EQ(d.fireA, c.fireA);
        EXPECT_EQ(d.fireR, c.fr);
        EXPECT_EQ(d.fireG, c.fg);
        EXPECT_EQ(d.fireB, c.fb);
        EXPECT_EQ(d.pixelMode, PMODE_FLAT | PMODE_BLUR | (c.fireA ? FIRE_ADD : 0));
        EXPECT_EQ(d.cached, 0);
        field.Sim().KillPart(i);
    }
}

// A script may give any velocity: the glow saturates instead of overflowing.
TEST(Bizarre, WildVelocityDrawsWithoutOverflow)
{
    FieldArt field;
    const int i = field.Put(200, 200, PT_BIZR);
    Particle part = field.Sim().parts[i];
    for (float v : {1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    {
        part.vx = v;
        CalledLook d = DrawParticle(field.Sim(), part);
        EXPECT_GE(d.fireR, 0);
        EXPECT_EQ(d.colR, 48);
    }
}
}

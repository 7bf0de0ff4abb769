// The looks of the elements of tests/sim/elements/PipeTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <gtest/gtest.h>
#include "sim/elements/Element_PIPE.h"
#include "sim/elements/Element_PPIP.h"
#include "sim/elements/LightTestSupport.h"
#include "ElementCallsGraphics.h"

namespace
{
// What a pipe carries decides its look; its own colour code shows while it carries nothing that
// names an element.
TEST(PipeLook, StoredParticleOrColourCode)
{
    auto sim = std::make_unique<Simulation>();
    struct Case
    {
        // Bits 18 and 19 select the colour: 0x40000 is 1 there and gives red, 2 gives green, 3
        // gives blue. With 0 the grey stays.
        int code, r, g, b;
    } codes[] = {{0x40000, 50, 1, 1}, {0x80000, 1, 50, 1}, {0xC0000, 1, 1, 50}, {0, 0x44, 0x44, 0x44}};
    for (const Case &c : codes)
    {
        CalledLook d = DrawParticle(*sim, Part(PT_PIPE, 0, 0, c.code));
        EXPECT_EQ(d.cached, 0);
        EXPECT_EQ(d.colR, c.r) << std::hex << c.code;
        EXPECT_EQ(d.colG, c.g) << std::hex << c.code;
        EXPECT_EQ(d.colB, c.b) << std::hex << c.code;
    }
    EXPECT_EQ(DrawParticle(*sim, Part(PT_PIPE, 0x1FF, 0, 0x40000)).colR, 50); // names no element: empty

    // A carried figure hides the colour code too: 0x40000 alone would make red 50.
    CalledLook figure = DrawParticle(*sim, Part(PT_PPIP, PT_STKM, 0, 0x40000));
    EXPECT_EQ(figure.colR, 0x44);
    EXPECT_EQ(figure.colB, 0x66);

    Particle photon = Part(PT_PIPE, PT_PHOT);
    // A float has too few bits for 0x3FFFFFFF and rounds it to 0x40000000; the full spectrum's 192
    // is expected all the same.
    photon.pavg[1] = float(0x3FFFFFFF);
    CalledLook light = DrawParticle(*sim, photon);
    EXPECT_EQ(light.colR, 192);
    EXPECT_EQ(light.colG, 192);
    EXPECT_EQ(light.fireA, 100);
    EXPECT_EQ(light.pixelMode, PMODE_ADD | NO_DECO | FIRE_ADD);

    Renderer ren(sim.get());
    int *cache = ren.GraphicsCache[PT_SAND];
    // The leading 1 marks the entry as filled. The other nine values differ from the starting
    // values below, so a pipe that skipped the cache would fail.
    const int entry[10] = {1, PMODE_GLOW, 200, 1, 2, 3, 4, 5, 6, 7};
    std::copy(entry, entry + 10, cache);
    Particle sand = Part(PT_PIPE, PT_SAND);
    int mode = PMODE_FLAT, a = 255, r = 0, g = 0, b = 0, fa = 0, fr = 0, fg = 0, fb = 0;
    const GraphicsContext context = ren.ElementContext();
    EXPECT_EQ(Element_PIPE::Graphics(&context, &sand, 0, 0, &mode, &a, &r, &g, &b, &fa, &fr, &fg, &fb), 0);
    EXPECT_EQ(std::vector<int>({mode, a, r, g, b, fa, fr, fg, fb}), std::vector<int>(entry + 1, entry + 10));
}
}

// The looks of the elements of tests/sim/elements/PhotonTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <gtest/gtest.h>
#include <bit>
#include <cmath>
#include "sim/elements/LightTestSupport.h"
#include "ElementCallsGraphics.h"

namespace
{
TEST(PhotonLook, WavelengthColourAddedWithFire)
{
    auto sim = std::make_unique<Simulation>();
    struct Case
    {
        unsigned ctype;
        int r, g, b;
    } cases[] = {
        {0x3FFFFFFF, 192, 192, 192}, {0x1F, 0, 0, 520}, {0x3E000000, 520, 0, 0}, {0x3FFC0000, 468, 117, 0},
        {0x3E0, 0, 89, 445},
    };
    for (const Case &c : cases)
    {
        CalledLook l = DrawParticle(*sim, Part(PT_PHOT, int(c.ctype)));
        EXPECT_EQ(l.cached, 0);
        EXPECT_EQ(l.colR, c.r) << std::hex << c.ctype;
        EXPECT_EQ(l.colG, c.g) << std::hex << c.ctype;
        EXPECT_EQ(l.colB, c.b) << std::hex << c.ctype;
        EXPECT_EQ(l.fireR, c.r);
        EXPECT_EQ(l.fireG, c.g);
        EXPECT_EQ(l.fireB, c.b);
        EXPECT_EQ(l.fireA, 100);
        EXPECT_EQ(l.colA, 255);
    }
    EXPECT_EQ(DrawParticle(*sim, Part(PT_PHOT, 0x1F)).pixelMode, PMODE_ADD | NO_DECO | FIRE_ADD);
    Particle deco = Part(PT_PHOT, 0x1F);
    deco.flags = FLAG_PHOTDECO;
    EXPECT_EQ(DrawParticle(*sim, deco).pixelMode, PMODE_ADD | FIRE_ADD); // decoration stays allowed
}
}

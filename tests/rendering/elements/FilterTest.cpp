// The looks of the elements of tests/sim/elements/FilterTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <gtest/gtest.h>
#include "sim/elements/Element_FILT.h"
#include "sim/elements/LightTestSupport.h"
#include "ElementCallsGraphics.h"

TEST(FilterLook, BlendedWavelengthColourBrightenedByARay)
{
    auto sim = std::make_unique<Simulation>();
    CalledLook plain = DrawParticle(*sim, Part(PT_FILT));
    EXPECT_EQ(plain.cached, 0);
    EXPECT_EQ(plain.pixelMode, PMODE_BLEND);
    EXPECT_EQ(plain.colR, 0);
    EXPECT_EQ(plain.colG, 0);
    EXPECT_EQ(plain.colB, 520);
    EXPECT_EQ(plain.colA, 127);
    EXPECT_EQ(plain.fireA, 0);
    const int alphas[] = {127, 157, 187, 217, 247, 127, 127};
    for (int life = 0; life <= 6; life++)
        EXPECT_EQ(DrawParticle(*sim, Part(PT_FILT, 0, life)).colA, alphas[life]) << "life " << life;
    EXPECT_EQ(DrawParticle(*sim, Part(PT_FILT, 0, -1)).colA, 127);
    CalledLook red = DrawParticle(*sim, Part(PT_FILT, int(0xFE000000u)));
    EXPECT_EQ(red.colR, 520);
    EXPECT_EQ(red.colB, 0);
}

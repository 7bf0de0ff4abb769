// The looks of the elements of tests/sim/elements/GravitonGammaTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include "sim/elements/ElementCalls.h"
#include "ElementCallsGraphics.h"

namespace
{
TEST_F(FieldArtTest, GravitonAndGammaLooks)
{
    Particle p{};
    p.type = PT_GRVT;
    CalledLook grvt = DrawParticle(field.Sim(), p);
    EXPECT_EQ(grvt.pixelMode, PMODE_FLAT | FIRE_BLEND);
    EXPECT_EQ(grvt.fireA, 5);
    EXPECT_EQ(grvt.fireG, 250);
    EXPECT_EQ(grvt.fireB, 170);
    EXPECT_EQ(grvt.cached, 1);
    p.type = PT_GAMMA;
    CalledLook gamma = DrawParticle(field.Sim(), p);
    EXPECT_EQ(gamma.pixelMode, PMODE_ADD);
    EXPECT_EQ(gamma.colA, 128);
    EXPECT_EQ(gamma.colR, 255);
    EXPECT_EQ(gamma.cached, 1);
}
}

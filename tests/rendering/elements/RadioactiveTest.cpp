// The looks of the elements of tests/sim/elements/RadioactiveTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include "sim/elements/ElementCalls.h"
#include "ElementCallsGraphics.h"

namespace
{
TEST_F(FieldArtTest, PoloniumLooksGreyWhenSpent)
{
    Particle p{};
    p.type = PT_POLO;
    p.tmp = 5;
    CalledLook spent = DrawParticle(field.Sim(), p);
    EXPECT_EQ(spent.pixelMode, PMODE_FLAT);
    EXPECT_EQ(spent.colR, 112);
    EXPECT_EQ(spent.colG, 112);
    EXPECT_EQ(spent.colB, 112);
    p.tmp = 4;
    CalledLook fresh = DrawParticle(field.Sim(), p);
    EXPECT_EQ(fresh.pixelMode, PMODE_FLAT | PMODE_GLOW);
    EXPECT_EQ(fresh.colR, 0x50);
    EXPECT_EQ(fresh.cached, 0);
}
}

// The looks of the elements of tests/sim/elements/NeutronTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include "sim/elements/ElementCalls.h"
#include "sim/elements/Element_NEUT.h"
#include "ElementCallsGraphics.h"

namespace
{
TEST_F(FieldArtTest, BiggerBundlesGlowBrighter)
{
    struct Case
    {
        int bundle, alpha;
    } cases[] = {{1, 89}, {4, 98}, {100, 170}, {-7, 89}};
    for (const Case &c : cases)
    {
        Particle p{};
        p.type = PT_NEUT;
        p.tmp2 = c.bundle;
        CalledLook d = DrawParticle(field.Sim(), p);
        EXPECT_EQ(d.fireA, c.alpha) << c.bundle;
        EXPECT_EQ(d.fireR, 10);
        EXPECT_EQ(d.fireG, 80);
        EXPECT_EQ(d.fireB, 120);
        EXPECT_EQ(d.pixelMode, PMODE_FLAT | FIRE_ADD);
        EXPECT_EQ(d.cached, 1);
    }
}
}

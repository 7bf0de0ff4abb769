// The looks of the elements of tests/sim/elements/ProtonTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <climits>
#include "sim/elements/ProtonTestSupport.h"
#include "ElementTurnGraphics.h"

namespace
{
TEST_F(FieldArtTest, ProtonGraphicsIsAFaintCachedGlow)
{
    const Drawn d = RunGraphics(field.Sim(), field.Sim().parts[Proton(field, 100, 100)]);
    EXPECT_EQ(d.result, 1);
    EXPECT_EQ(d.pixelMode, PMODE_FLAT | FIRE_BLEND);
    EXPECT_EQ(d.fireA, 7);
    EXPECT_EQ(d.fireR, 250);
    EXPECT_EQ(d.fireG, 170);
    EXPECT_EQ(d.fireB, 170);
    EXPECT_EQ(d.colR, 0x99);
}
}

// The looks of the elements of tests/sim/elements/ProtonTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <climits>
#include "sim/elements/ElementTurn.h"
#include "ElementTurnGraphics.h"

namespace
{
int Proton(FieldArt &f, int x, int y, float temp = 295.15f)
{
    const int i = Created(f.Sim().CreatePart(-3, x, y, PT_PROT));
    f.Sim().parts[i].temp = temp;
    return i;
}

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

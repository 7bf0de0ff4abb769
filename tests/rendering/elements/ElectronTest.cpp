// The looks of the elements of tests/sim/elements/ElectronTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <climits>
#include "sim/elements/ElectronTestSupport.h"
#include "ElementTurnGraphics.h"

namespace
{
TEST_F(FieldArtTest, ElectronGraphicsAddsItsColourAsFire)
{
    const int e = Electron(field);
    const Drawn d = RunGraphics(field.Sim(), field.Sim().parts[e]);
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(d.pixelMode, PMODE_FLAT | FIRE_ADD);
    EXPECT_EQ(d.fireA, 70);
    EXPECT_EQ(d.fireR, 223);
    EXPECT_EQ(d.fireG, 239);
    EXPECT_EQ(d.fireB, 255);
}
}

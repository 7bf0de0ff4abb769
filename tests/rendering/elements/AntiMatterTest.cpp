// The looks of the elements of tests/sim/elements/AntiMatterTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include "sim/elements/ElementTurn.h"
#include "ElementTurnGraphics.h"

TEST_F(FieldArtTest, AntiMatterGraphicsIsTheCachedDefault)
{
    Particle &p = field.Sim().parts[field.Draw(100, 100, {"A"}, {{'A', PT_AMTR}})];
    const Drawn d = RunGraphics(field.Sim(), p);
    EXPECT_EQ(d.result, 1);
    EXPECT_EQ(d.pixelMode, PMODE_FLAT);
    EXPECT_EQ(d.colR, 0x80);
    EXPECT_EQ(d.fireA, 0);
}

// The looks of the elements of tests/sim/elements/DeuteriumTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <cmath>
#include <limits>
#include "sim/elements/ElementTurn.h"
#include "ElementTurnGraphics.h"

namespace
{
// Dense heavy water glows; lighter amounts brighten it.
TEST_F(FieldArtTest, DeuteriumGraphicsFollowsItsAmount)
{
    struct Case
    {
        int life;
        int mode, r, g, b, fireA;
    };
    const Case cases[] = {
        {240, PMODE_FLAT | PMODE_GLOW | FIRE_ADD, 255, 0x15 + 255, 0x3F + 255, 60},
        {10, PMODE_FLAT | PMODE_BLUR, 10, 0x15 + 20, 0x3F + 30, 0},
        {0, PMODE_FLAT | PMODE_BLUR, 0, 0x15, 0x3F, 0},
        {-5, PMODE_FLAT | PMODE_BLUR, 0, 0x15, 0x3F, 0},
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        Particle &p = f.Sim().parts[f.Draw(100, 100, {"P"}, {{'P', Glyph(PT_DEUT).Life(c.life)}})];
        const Drawn d = RunGraphics(f.Sim(), p);
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(d.pixelMode, c.mode) << c.life;
        EXPECT_EQ(d.colR, c.r);
        EXPECT_EQ(d.colG, c.g);
        EXPECT_EQ(d.colB, c.b);
        EXPECT_EQ(d.fireA, c.fireA);
        if (c.life >= 240)
        {
            EXPECT_EQ(d.fireR, d.colR);
            EXPECT_EQ(d.fireB, d.colB);
        }
    }
}
}

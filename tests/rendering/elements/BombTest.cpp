// The looks of the elements of tests/sim/elements/BombTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include "sim/elements/ElementCalls.h"
#include "ElementCallsGraphics.h"

namespace
{
TEST_F(FieldArtTest, BombLooks)
{
    struct Case
    {
        int type, life, addedMode, cached;
    } cases[] = {
        {PT_BOMB, 0, PMODE_FLARE, 1}, {PT_DMG, 0, PMODE_FLARE, 1}, {PT_DEST, 0, PMODE_SPARK, 0},
        {PT_DEST, 30, PMODE_LFLARE, 0}, {PT_GBMB, 0, PMODE_FLARE, 0}, {PT_GBMB, 5, PMODE_SPARK, 0},
    };
    for (const Case &c : cases)
    {
        Particle p{};
        p.type = c.type;
        p.life = c.life;
        CalledLook d = DrawParticle(field.Sim(), p);
        EXPECT_EQ(d.pixelMode, PMODE_FLAT | c.addedMode) << c.type << " " << c.life;
        EXPECT_EQ(d.cached, c.cached) << c.type;
    }
}
}

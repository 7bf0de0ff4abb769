// The looks of the elements of tests/sim/elements/ExoticTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include "sim/elements/ExoticTestSupport.h"
#include "ElementTurnGraphics.h"

namespace
{
// The charge flash draws from the renderer's own generator, never the simulation's; the look otherwise
// follows the phase (alpha = tmp / 6) and, when excited, turns grey.
TEST_F(FieldArtTest, ExoticGraphicsDrawsFromTheRenderersGenerator)
{
    struct Case
    {
        int life, tmp2;
        bool flash, grey;
    };
    for (const Case c : {Case{1000, 0, false, false}, Case{1000, 2000, true, false}, Case{1500, 2000, false, true}})
    {
        FieldArt f;
        Particle &p = f.Sim().parts[Exotic(f, Glyph(PT_EXOT).Life(c.life).Tmp2(c.tmp2).Tmp(120))];
        const RandomGenerator before = f.Sim().rng;
        const Drawn d = RunGraphics(f.Sim(), p);
        EXPECT_EQ(f.Sim().rng.s0, before.s0);
        EXPECT_EQ(f.Sim().rng.s1, before.s1);
        EXPECT_EQ(d.result, 0);
        if (c.flash)
        {
            EXPECT_EQ(d.pixelMode, PMODE_FLAT | PMODE_FLARE);
            EXPECT_EQ(d.fireA, 100);
            EXPECT_EQ(d.fireR + d.fireG + d.fireB, 0);
            continue;
        }
        EXPECT_EQ(d.pixelMode, PMODE_FLAT | PMODE_BLUR | FIRE_ADD) << c.life;
        EXPECT_EQ(d.colA, 20);
        EXPECT_EQ(d.fireA, 20);
        EXPECT_EQ(d.fireR, d.colR);
        EXPECT_EQ(d.colR == d.colG && d.colG == d.colB, c.grey) << c.life;
    }
    FieldArt f;
    Particle &w = f.Sim().parts[f.Draw(100, 100, {"W"}, {{'W', PT_WARP}})];
    const Drawn d = RunGraphics(f.Sim(), w);
    EXPECT_EQ(d.pixelMode & PMODE, 0);
    EXPECT_EQ(d.colA + d.colR + d.colG + d.colB, 0);
}
}

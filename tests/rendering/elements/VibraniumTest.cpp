// The looks of the elements of tests/sim/elements/VibraniumTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include "sim/elements/ElementTurn.h"
#include "ElementTurnGraphics.h"

// Cold flame touching armed vibranium defuses it: it shows the blue armed look, and at the end of the
// countdown it resets instead of exploding.
TEST_F(FieldArtTest, ColdFlameDefusesVibranium)
{
    field.Draw(100, 100, {"VC"}, {{'V', Glyph(PT_VIBR).Tmp(1001)}, {'C', Glyph(PT_CFLM).Life(2000).Temp(273.15f)}});
    const int v = IndexOf(field, 'V');
    Particle &p = field.Sim().parts[v];
    field.Step(1);
    EXPECT_EQ(p.life, 750);
    EXPECT_EQ(p.tmp2, 1);
    EXPECT_EQ(p.tmp, 0);
    const Drawn d = RunGraphics(field.Sim(), p);
    EXPECT_EQ(d.colB, 255);
    EXPECT_EQ(d.pixelMode, FIRE_BLEND);
    field.Step(749);
    EXPECT_EQ(p.type, PT_VIBR);
    EXPECT_EQ(field.Count(PT_EXOT), 0);
    EXPECT_EQ(p.tmp2, 0);
    field.Step(1);
    EXPECT_EQ(p.life, 0);
    EXPECT_EQ(p.type, PT_VIBR);
}

// A store of 1001 arms the particle; 1000 does not, though it already shows the armed look. The dormant
// look brightens with the store.
TEST_F(FieldArtTest, VibraniumArmsAbove1000AndLooksIt)
{
    struct Case
    {
        int tmp, life;
        int mode, r, g, b, fireA;
    };
    const Case cases[] = {
        {990, 0, PMODE_FLAT | FIRE_BLEND, 198, 255, 198, 59},
        {0, 0, PMODE_FLAT | FIRE_BLEND, 0, 0x50, 0, 0},
        {-500, 0, PMODE_FLAT | FIRE_BLEND, 0, 0x50, 0, 0},
        {1000, 750, FIRE_BLEND, 168, 255, 168, 90}, // |sin(exp(0))| x 200
        {0, 750, FIRE_BLEND, 168, 255, 168, 90},
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        Particle &p = f.Sim().parts[f.Draw(100, 100, {"V"}, {{'V', Glyph(PT_VIBR).Tmp(c.tmp).Life(c.life)}})];
        const Drawn d = RunGraphics(f.Sim(), p);
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(d.pixelMode, c.mode) << c.tmp;
        EXPECT_EQ(d.colR, c.r) << c.tmp;
        EXPECT_EQ(d.colG, c.g);
        EXPECT_EQ(d.colB, c.b);
        EXPECT_EQ(d.fireA, c.fireA);
    }
    for (int tmp : {1000, 1001})
    {
        FieldArt f;
        const int v = f.Draw(100, 100, {"V"}, {{'V', Glyph(PT_VIBR).Tmp(tmp)}});
        RunUpdate(f, v);
        EXPECT_EQ(f.Sim().parts[v].life, tmp > 1000 ? 750 : 0) << tmp;
    }
}

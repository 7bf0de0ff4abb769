// TNT going off as one block, and the cold explosive set off by cold and holding a photon.
#include <gtest/gtest.h>
#include <memory>
#include "sim/elements/FuelTestSupport.h"

namespace
{
// Builds art rows for Draw: h strings of w copies of c. Block(12, 8, 'T') drawn at (200, 200)
// covers x 200 to 211 and y 200 to 207.
std::vector<std::string> Block(int w, int h, char c)
{
    return std::vector<std::string>(size_t(h), std::string(size_t(w), c));
}

// The combustion products of an explosion: flames, smoke and the plasma the hottest flames become.
int Flames(const FieldArt &field)
{
    return field.Count(PT_FIRE) + field.Count(PT_PLSM) + field.Count(PT_SMKE);
}
}

TEST_F(FieldArtTest, LitTntBlockGoesOffAllTogether)
{
    field.Draw(200, 200, Block(12, 8, 'T'), {{'T', PT_BANG}});
    // The fire touches the block's left edge at its fourth row, so the flood has to cross all 12
    // columns to reach the far side.
    field.Put(199, 203, PT_FIRE);
    const int bang = field.Count(PT_BANG);
    field.Step(1);
    EXPECT_EQ(field.Count(PT_BANG), bang) << "lit, not yet burst";
    field.Step(1); // the lit particle floods the block
    EXPECT_EQ(field.Count(PT_BANG), bang);
    // A tmp of 1 is lit and 2 or more is reached by the flood. Row 207 is the bottom row of the
    // block.
    for (int x = 200; x < 212; x++)
        EXPECT_GE(field.TmpAt(x, 207), 2) << "the far end is lit too";
    field.Step(2);
    EXPECT_EQ(field.Count(PT_BANG), 0) << "gone within two frames of the flood";
    EXPECT_GT(Flames(field), 0);
    float pressure = 0.0f;
    // Pressure is kept per cell of CELL pixels, so pixel coordinates are divided down, and the
    // highest cell around the block is taken.
    for (int cy = 200 / CELL; cy <= 208 / CELL; cy++)
        for (int cx = 200 / CELL; cx <= 212 / CELL; cx++)
            pressure = std::max(pressure, field.Sim().pressure[cy][cx]);
    EXPECT_GT(pressure, 1.0f);
}

TEST_F(FieldArtTest, TntBlocksTouchingOnlyAtACornerAreLitApart)
{
    field.Draw(200, 200, {"AAA   ", "AAA   ", "AAA   ", "   BBB", "   BBB", "   BBB"},
               {{'A', PT_BANG}, {'B', PT_BANG}});
    const Point lit = field.At('A');
    // Lit by hand at A's first pixel, (200, 200), so that no flame is near B while the flood runs.
    // B's corner (203, 203) meets A's (202, 202) diagonally, and its tmp must stay 0.
    field.Sim().parts[field.IndexAt(lit.x, lit.y)].tmp = 1;
    field.Step(1);
    for (Point p : field.AllAt('A'))
        EXPECT_GE(field.TmpAt(p), 2);
    for (Point p : field.AllAt('B'))
        EXPECT_EQ(field.TmpAt(p), 0);
    EXPECT_GT(field.StepUntil(200, [&] { return field.Count(PT_BANG) == 0; }), 0)
        << "the fire of the first lights the second";
}

TEST_F(FieldArtTest, TntLightsItselfWhenHot)
{
    // The two temperatures bracket the ignition point: 672 K leaves tmp at 0, 673 K sets it to 1.
    const int cool = field.Put(100, 100, Glyph(PT_BANG).Temp(672.0f));
    const int hot = field.Put(110, 100, Glyph(PT_BANG).Temp(673.0f));
    RunUpdate(field, cool);
    RunUpdate(field, hot);
    EXPECT_EQ(field.TmpAt(100, 100), 0);
    EXPECT_EQ(field.TmpAt(110, 100), 1);
}

TEST_F(FieldArtTest, ColdExplosiveIsSetOffByColdThatConducts)
{
    struct Case
    {
        const char *what;
        Glyph neighbour;
        bool setsOff;
    } cases[] = {
        {"cold flame", PT_CFLM, true},
        {"cold diamond", Glyph(PT_DMND).Temp(50.0f), true},
        {"warm diamond", Glyph(PT_DMND).Temp(100.0f), false},
        {"cold switched-off heat switch", Glyph(PT_HSWC).Temp(10.0f).Life(0), false},
        {"cold switched-on heat switch", Glyph(PT_HSWC).Temp(10.0f).Life(10), true},
        {"cold explosive at 0 K", Glyph(PT_C5).Temp(0.0f), false},
    };
    // The cases share one field, so each pair stands 10 pixels from the last, at x = 20, 30 and on
    // to 70.
    int x = 20;
    for (const Case &c : cases)
    {
        const int i = field.Put(x, 100, PT_C5);
        // Two across and one down: the explosive must sense cold beyond the pixels touching it.
        const int n = field.Put(x + 2, 101, c.neighbour);
        if (c.neighbour.type == PT_CFLM)
            field.Sim().parts[n].life = 1000; // kept alive while the updates run by hand
        bool off = false;
        // Stops at the first change, so a case that must not go off has to hold through all 100
        // updates.
        for (int k = 0; k < 100 && !off; k++)
        {
            // The update returns 0 even when the explosive turns into cold flame, so the change is
            // read from the field instead.
            EXPECT_EQ(RunUpdate(field, i), 0);
            off = field.TypeAt(x, 100) != PT_C5;
        }
        EXPECT_EQ(off, c.setsOff) << c.what;
        if (off)
        {
            EXPECT_EQ(field.TypeAt(x, 100), PT_CFLM) << c.what;
            EXPECT_FLOAT_EQ(field.TempAt(x, 100), 0.0f);
            // Going off leaves the neighbour at 0 K as well as the new flame.
            EXPECT_FLOAT_EQ(field.TempAt(x + 2, 101), 0.0f);
            EXPECT_GE(field.LifeAt(x, 100), 50);
        }
        x += 10;
    }
}

TEST_F(FieldArtTest, ColdExplosiveSendsAStoredPhotonOnItsWay)
{
    const int c5 = field.Put(200, 200, PT_C5);
    const int ph = field.Put(197, 200, PT_PHOT);
    Simulation &sim = field.Sim();
    // At 3 pixels a frame the photon covers the gap from x = 197 to the explosive in one frame.
    sim.parts[ph].vx = 3.0f;
    sim.parts[ph].vy = 0.0f;
    sim.parts[ph].ctype = 0x3FFFFFFF;
    // While held, the photon is no particle: a nonzero ctype on the explosive stands for it, and
    // goes back to 0 on release.
    ASSERT_GT(field.StepUntil(5, [&] { return sim.parts[c5].ctype != 0; }), 0) << "the photon is held";
    EXPECT_EQ(field.Count(PT_PHOT), 0);
    ASSERT_GT(field.StepUntil(3, [&] { return field.Count(PT_PHOT) == 1; }), 0) << "and let go";
    EXPECT_EQ(sim.parts[c5].ctype, 0);
    EXPECT_EQ(sim.parts[c5].type, PT_C5);
    field.Step(3);
    // The released photon is a new particle and need not have the index ph, so it is searched for
    // by type.
    for (int k = 0; k <= sim.lastActiveIndex; k++)
    {
        const Particle &p = sim.parts[k];
        if (p.type != PT_PHOT)
            continue;
        EXPECT_FLOAT_EQ(p.vx, 3.0f);
        EXPECT_FLOAT_EQ(p.vy, 0.0f);
        EXPECT_EQ(p.ctype, 0x3FFFFFFF);
        EXPECT_GT(p.x, 203.0f) << "it flies on past the explosive";
    }
}

TEST_F(FieldArtTest, StoredPhotonPlacedOffTheFieldIsLost)
{
    // An offset of 255 in tmp2 is one pixel, so the photon would appear at x = 5 - 100 = -95. The
    // ctype is cleared even though nothing can be created there.
    const int c5 = field.Put(5, 5, Glyph(PT_C5).Ctype(0x3FFFFFFF).Tmp2(-100 * 255)); // 100 pixels to the left
    RunUpdate(field, c5);
    EXPECT_EQ(field.Count(PT_PHOT), 0);
    EXPECT_EQ(field.CtypeAt(5, 5), 0);
    ExpectFieldConsistent(field.Sim());
}

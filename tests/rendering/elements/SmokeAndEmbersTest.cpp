// The looks of the elements of tests/sim/elements/SmokeAndEmbersTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <gtest/gtest.h>
#include <memory>
#include "sim/elements/FuelTestSupport.h"
#include "sim/elements/Element_CFLM.h"
#include "FuelTestGraphics.h"

namespace
{
// Life comes before ctype here, and fields not passed stay zero, the temperature included.
Particle Part(int type, int life = 0, int ctype = 0, int tmp = 0, unsigned dcolour = 0)
{
    Particle p{};
    p.type = type;
    p.life = life;
    p.ctype = ctype;
    p.tmp = tmp;
    p.dcolour = dcolour;
    return p;
}

// The renderer is built from the simulation's pointer, so sim has to be declared first: members
// are built in that order and destroyed in reverse. Each test gets a new pair, so a changed
// renderer setting does not reach the next test.
class FlameLooks : public ::testing::Test
{
protected:
    std::unique_ptr<Simulation> sim = std::make_unique<Simulation>();
    Renderer ren{sim.get()};
};

TEST_F(FlameLooks, ColdFlameRampIsBlackToPaleBlue)
{
    const auto &table = Element_CFLM::ColourTable();
    const unsigned listed[] = {0x000000, 0x04040B, 0x0A0919, 0x12102A, 0x19173D, 0x211F4E, 0x28285E,
                               0x2F326B, 0x353E76, 0x394B80, 0x40598A, 0x456791, 0x497499, 0x4E80A0,
                               0x518BA7, 0x5496AE, 0x57A1B3, 0x5AABB9, 0x5BB4BE, 0x5DBBC2, 0x5EC1C4};
    // The table is flat, three channel values per entry: entry 99's blue is at 99 * 3 + 2 = 299.
    auto entry = [&](int k, int c) { return int(table[size_t(k) * 3 + size_t(c)]); };
    for (int c = 0; c < 3; c++)
    {
        EXPECT_EQ(entry(1, c), 0) << "entry 1 is black";
        for (int n = 0; n < 20; n++)
        {
            // The 21 listed colours bound 20 stretches of ten entries. The last one ends at 199
            // instead of 200, as the table has 200 entries, and so covers its range in nine steps.
            const int lo = n * 10, hi = n == 19 ? 199 : lo + 10;
            const int from = int(listed[n] >> (16 - 8 * c)) & 0xFF, to = int(listed[n + 1] >> (16 - 8 * c)) & 0xFF;
            EXPECT_EQ(entry(lo, c), from);
            EXPECT_EQ(entry(hi, c), to);
            // Between listed colours a channel may be up to 2 off the straight line, which leaves
            // room for rounding. Blue runs from 0 to 11 over the first stretch, so entry 5 should
            // be near 5.5 and 4 to 7 pass.
            for (int k = lo; k <= hi; k++)
                EXPECT_LE(std::abs(entry(k, c) - (from + double(to - from) * (k - lo) / (hi - lo))), 2.0)
                    << "entry " << k << " channel " << c;
        }
    }

    // Life 199 reads entry 99, half of it rounded down. Lives of 0 and below give black and 5000
    // gives the last colour, so no life reads outside the table.
    Look high = Draw(ren, Part(PT_CFLM, 199));
    EXPECT_EQ(high.result, 0);
    EXPECT_EQ(high.mode, FIRE_ADD);
    EXPECT_EQ(high.fa, 255);
    EXPECT_EQ(high.r, entry(99, 0));
    EXPECT_EQ(high.fb, entry(99, 2));
    for (int life : {0, -30})
        EXPECT_EQ(Draw(ren, Part(PT_CFLM, life)).Rgb(), 0u) << life;
    EXPECT_EQ(Draw(ren, Part(PT_CFLM, 5000)).Rgb(), 0x5EC1C4u);
}

TEST_F(FlameLooks, SmokeLooksTheSameWhateverItsState)
{
    // A cached look is reused for other smoke, so it must not vary with life or temperature.
    for (int life : {0, 260, -5})
    {
        Particle p = Part(PT_SMKE, life);
        p.temp = 610.0f;
        Look l = Draw(ren, p);
        EXPECT_EQ(l.result, 1); // cached for every smoke particle
        EXPECT_EQ(l.mode, FIRE_BLEND);
        EXPECT_EQ(l.Rgb(), 0x373737u);
        EXPECT_EQ(l.fa, 75);
        EXPECT_EQ(l.fr, 55);
    }
}

TEST_F(FlameLooks, EmberColourAndStyle)
{
    // Raising to 60 scales all channels alike, which keeps the hue: 0x0A1400 is 10, 20, 0 and
    // becomes 30, 60, 0. Alpha grows by 4 per life: 10 gives 40 with tmp 0, while with tmp 1 life
    // 30 gives 120, plus 60 for the pixel and minus 60 for the fire. Without a ctype, tmp 0 takes
    // the element's colour and the others white.
    struct Case
    {
        int ctype, tmp, life;
        unsigned rgb;
        int mode, a, fa;
    } cases[] = {
        {0x000010, 0, 100, 0x00003C, PMODE_ADD | PMODE_SPARK, 255, 0}, // the brightest channel is raised to 60
        {0x0A1400, 0, 10, 0x1E3C00, PMODE_ADD | PMODE_SPARK, 40, 0},   // a short life fades the spark
        {0, 1, 30, 0xFFFFFF, FIRE_ADD | PMODE_BLEND | PMODE_GLOW, 180, 60},
        {0, 2, 30, 0xFFFFFF, PMODE_FLAT | FIRE_ADD, 255, 255},
        {0x123456, 1, 80, 0x123456, FIRE_ADD | PMODE_BLEND | PMODE_GLOW, 380, 260}, // the renderer clamps
        {0, 0, 100, 0xFFF288, PMODE_ADD | PMODE_SPARK, 255, 0},                    // the element's colour
    };
    for (const Case &c : cases)
    {
        Look l = Draw(ren, Part(PT_EMBR, c.life, c.ctype, c.tmp));
        EXPECT_EQ(l.result, 0);
        EXPECT_EQ(l.Rgb(), c.rgb) << std::hex << c.ctype;
        EXPECT_EQ(l.FireRgb(), c.rgb);
        EXPECT_EQ(l.mode, c.mode);
        EXPECT_EQ(l.a, c.a) << std::hex << c.ctype;
        EXPECT_EQ(l.fa, c.fa);
    }
}

TEST_F(FlameLooks, EmberMixesInItsDecorationWhileDecorationsAreOn)
{
    Particle p = Part(PT_EMBR, 100, 0xFF0000, 1, 0x800000FFu); // half blue over red
    Look on = Draw(ren, p);
    // Alpha 0x80 weighs the decoration by 128 and the ember by 255 - 128 = 127. The shift by 8
    // divides by 256, so red ends at 126 and blue at 127.
    EXPECT_EQ(on.r, (255 * 127) >> 8);
    EXPECT_EQ(on.b, (255 * 128) >> 8);
    EXPECT_EQ(on.fb, on.b);
    ren.Decorations = 0;
    EXPECT_EQ(Draw(ren, p).Rgb(), 0xFF0000u);
}
}

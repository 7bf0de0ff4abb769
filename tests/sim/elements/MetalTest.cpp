// IRON, BMTL and GOLD: rusting, the corrosion chain, gold reversing it and taking sparks across gaps.
#include <gtest/gtest.h>
#include "sim/elements/ElementCalls.h"

namespace
{
constexpr int X0 = 100, Y0 = 100;

// Updates the particle at (x, y) until the predicate holds; the number of updates, or -1.
template <class Pred> int UpdateUntil(FieldArt &field, int x, int y, int limit, Pred pred)
{
    // Counting starts at 1, so a predicate that holds after the first update returns 1, not 0.
    for (int k = 1; k <= limit; k++)
    {
        UpdateAt(field, x, y);
        if (pred())
            return k;
    }
    return -1;
}
}

TEST(Metal, IronRustsNextToWaterAndSaltWater)
{
    for (int wet : {PT_WATR, PT_SLTW, PT_SALT, PT_O2})
    {
        SCOPED_TRACE(wet);
        FieldArt field;
        field.Put(X0, Y0, PT_IRON);
        field.Put(X0 + 1, Y0, wet);
        const int k = UpdateUntil(field, X0, Y0, 20000, [&] { return field.TypeAt(X0, Y0) != PT_IRON; });
        // More than one update shows that rust comes by chance and not at once. It also rules out
        // -1, the result when the iron never changed within the limit.
        EXPECT_GT(k, 1);
        EXPECT_EQ(field.TypeAt(X0, Y0), PT_BMTL);
        EXPECT_GE(field.TmpAt(X0, Y0), 20);
        EXPECT_LE(field.TmpAt(X0, Y0), 29);
    }
}

TEST(Metal, LiquidOxygenRustsAtOnceButNotSparkedIron)
{
    // Life 3 stands for iron that has just carried a spark. Only iron at rest, with life 0, rusts
    // in this single update.
    for (int life : {0, 3})
    {
        FieldArt field;
        field.Put(X0, Y0, Glyph(PT_IRON).Life(life));
        field.Put(X0, Y0 + 1, PT_LO2);
        UpdateAt(field, X0, Y0);
        EXPECT_EQ(field.TypeAt(X0, Y0), life ? PT_IRON : PT_BMTL);
    }
}

TEST(Metal, CorrosionCounterRunsDownAndPaintedMetalStays)
{
    FieldArt field;
    field.Draw(X0, Y0, {"IIIII", "IPIQI", "IIIII"},
               {{'I', PT_IRON}, {'P', Glyph(PT_BMTL).Tmp(0)}, {'Q', Glyph(PT_BMTL).Tmp(2)}});
    UpdateAt(field, X0 + 3, Y0 + 1);
    EXPECT_EQ(field.TmpAt(X0 + 3, Y0 + 1), 1);
    for (int k = 0; k < 500; k++)
        UpdateAt(field, X0 + 1, Y0 + 1);
    EXPECT_EQ(field.TypeAt(X0 + 1, Y0 + 1), PT_BMTL);
    EXPECT_EQ(field.TmpAt(X0 + 1, Y0 + 1), 0);
    // The rectangle ends at column X0 + 2 and so leaves out the corroding metal at X0 + 3. The one
    // particle counted is the painted metal, which has not spread in 500 updates.
    EXPECT_EQ(field.CountIn(PT_BMTL, X0, Y0, X0 + 2, Y0 + 2), 1);
}

// A corroding plate spreads rust through iron; gold on the same rows and columns turns it back.
TEST(Metal, GoldStopsTheCorrosionNearIt)
{
    // The same plate is run bare and then framed in gold. Rust counts as both BMTL and BRMT, since
    // corroded metal goes on to crumble.
    int rusted[2];
    for (int gold = 0; gold < 2; gold++)
    {
        FieldArt field;
        field.Draw(X0, Y0, {"IIIIIIIII", "IIIIIIIII", "IIIIBIIII", "IIIIIIIII", "IIIIIIIII"},
                   {{'I', PT_IRON}, {'B', Glyph(PT_BMTL).Tmp(29)}});
        if (gold)
        {
            field.Run(X0 - 1, Y0 - 1, X0 + 9, Y0 - 1, PT_GOLD);
            field.Run(X0 - 1, Y0 + 5, X0 + 9, Y0 + 5, PT_GOLD);
            field.Run(X0 - 1, Y0, X0 - 1, Y0 + 4, PT_GOLD);
            field.Run(X0 + 9, Y0, X0 + 9, Y0 + 4, PT_GOLD);
        }
        field.Step(400);
        rusted[gold] = field.CountIn(PT_BMTL, X0, Y0, X0 + 8, Y0 + 4) + field.CountIn(PT_BRMT, X0, Y0, X0 + 8, Y0 + 4);
    }
    // The bare plate must really have corroded, or the comparison below would prove nothing.
    // Spreading is random, so the two runs are compared and no exact count is expected.
    EXPECT_GT(rusted[0], 3);
    EXPECT_LT(rusted[1], rusted[0]);
}

TEST(Metal, GoldTakesASparkFourPixelsAway)
{
    struct Case
    {
        int distance, sparkLife, goldLife;
        bool takes;
    };
    // The distance must be exactly 4, as a spark at 3 is not taken. The spark's life must be below
    // 4, so a fresh one is ignored, and gold with life 2 is still resting and takes nothing.
    const Case cases[] = {{4, 2, 0, true}, {4, 3, 0, true}, {3, 2, 0, false}, {4, 4, 0, false}, {4, 2, 2, false}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.sparkLife << " " << c.goldLife);
        FieldArt field;
        field.Put(X0, Y0, Glyph(PT_GOLD).Life(c.goldLife));
        field.Put(X0, Y0 + c.distance, Glyph(PT_SPRK).Life(c.sparkLife));
        UpdateAt(field, X0, Y0);
        EXPECT_EQ(field.TypeAt(X0, Y0), c.takes ? PT_SPRK : PT_GOLD);
        if (c.takes)
        {
            EXPECT_EQ(field.CtypeAt(X0, Y0), PT_GOLD);
            EXPECT_EQ(field.LifeAt(X0, Y0), 4);
        }
    }
}

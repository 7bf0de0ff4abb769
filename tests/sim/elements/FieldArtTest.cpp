/*
 * Draws small pieces of art and reads them back by coordinate and by legend character, so that
 * element tests can rely on Draw, Put and the lookups.
 */
#include "sim/elements/FieldArt.h"

// The fixture itself: what it draws lands where the art says, with the legend's values.
TEST_F(FieldArtTest, DrawsArtAtItsOrigin)
{
    field.Draw(50, 60, {"AB.", " .C"},
               {{'A', Glyph(PT_DMND).Temp(500.0f).Tmp(7)}, {'B', Glyph(PT_GLAS).Life(3)}, {'C', Glyph(PT_CLNE).Ctype(PT_WATR)}});
    // The '.' at (52, 60) creates nothing, and an empty pixel reads as type 0.
    EXPECT_EQ(field.TypesAlong(50, 60, 52, 60), (std::vector<int>{PT_DMND, PT_GLAS, 0}));
    EXPECT_EQ(field.TypeAt(52, 61), PT_CLNE);
    EXPECT_EQ(field.CtypeAt(field.At('C')), PT_WATR);
    EXPECT_FLOAT_EQ(field.TempAt(50, 60), 500.0f);
    EXPECT_EQ(field.TmpAt(50, 60), 7);
    EXPECT_EQ(field.LifeAt(51, 60), 3);
    EXPECT_EQ(field.At('B'), (Point{51, 60}));
    EXPECT_EQ(field.Count(PT_DMND), 1);
    field.Step(3);
    EXPECT_EQ(field.TypeAt(50, 60), PT_DMND);
}

TEST_F(FieldArtTest, SparkIsDrawnOnItsConductor)
{
    // S names no conductor and falls back to METL, while P's ctype picks PSCN.
    field.Draw(100, 100, {"SM", "P"}, {{'S', PT_SPRK}, {'M', PT_METL}, {'P', Glyph(PT_SPRK).Ctype(PT_PSCN)}});
    EXPECT_EQ(field.TypeAt(100, 100), PT_SPRK);
    EXPECT_EQ(field.CtypeAt(100, 100), PT_METL);
    // The glyph sets no life, so 4 is what sparking the conductor gives.
    EXPECT_EQ(field.LifeAt(100, 100), 4);
    EXPECT_EQ(field.CtypeAt(100, 101), PT_PSCN);
    ExpectFieldConsistent(field.Sim());
}

// The looks of the elements of tests/sim/elements/SolidsTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <gtest/gtest.h>
#include <climits>
#include "sim/elements/ElementCalls.h"
#include "ElementCallsGraphics.h"

namespace
{
// Charring from the hottest remembered temperature, bluish cold only while the wood never charred.
TEST(Wood, ColourFollowsItsHottestAndItsColdestState)
{
    struct Case
    {
        int tmp;
        float temp;
        int dr, dg, db;
    };
    const Case cases[] = {
        {0, 295.15f, 0, 0, 0},     {600, 295.0f, -66, -50, -10}, {0, 600.0f, -66, -50, -10},
        {0, 400.0f, 0, 0, 0},      {0, 73.0f, -40, 40, 133},     {600, 73.0f, -66, -50, -10},
        {0, 5000.0f, -172, -140, -44}, // every channel at its limit
        {0, 272.0f, 0, 0, 0},      // a kelvin below 273 adds less than 1 to each
    };
    FieldArt field;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "tmp " << c.tmp << " temp " << c.temp);
        CalledLook d = DrawNew(field, Glyph(PT_WOOD).Tmp(c.tmp).Temp(c.temp));
        EXPECT_EQ(d.colR, 0xc0 + c.dr);
        EXPECT_EQ(d.colG, 0xa0 + c.dg);
        EXPECT_EQ(d.colB, 0x40 + c.db);
        EXPECT_EQ(d.pixelMode, PMODE_FLAT);
        EXPECT_EQ(d.fireA, 0);
    }
}

TEST(Brick, GlowsOnlyWithTmpOne)
{
    FieldArt field;
    for (int tmp : {0, 2, -1})
    {
        SCOPED_TRACE(tmp);
        CalledLook d = DrawNew(field, Glyph(PT_BRCK).Tmp(tmp));
        EXPECT_EQ(d.pixelMode, PMODE_FLAT);
        EXPECT_EQ(d.colB, 0x80);
        EXPECT_EQ(d.fireA, 0);
    }
    CalledLook d = DrawNew(field, Glyph(PT_BRCK).Tmp(1));
    EXPECT_EQ(d.pixelMode, PMODE_FLAT | FIRE_ADD);
    EXPECT_EQ(d.colR, 0x80);
    EXPECT_EQ(d.colB, 0x80 + 100);
    EXPECT_EQ(d.fireA, 40);
    EXPECT_EQ(d.fireR, 0x80);
    EXPECT_EQ(d.fireG, 0x80);
    EXPECT_EQ(d.fireB, 0x80 + 100);
}

TEST(Ceramic, ShadeFromTmp2)
{
    FieldArt field;
    // 0..4 shade from -16 to +16; what no shade names (a save's or a script's value) leaves the colour.
    const int shades[][2] = {{0, -16}, {1, -8}, {2, 0}, {3, 8}, {4, 16}, {5, 0}, {-1, 0}, {INT_MAX, 0}};
    for (const auto &s : shades)
    {
        SCOPED_TRACE(s[0]);
        CalledLook d = DrawNew(field, Glyph(PT_CRMC).Tmp2(s[0]));
        EXPECT_EQ(d.colR, 0xd6 + s[1]);
        EXPECT_EQ(d.colG, 0xd1 + s[1]);
        EXPECT_EQ(d.colB, 0xd4 + s[1]);
    }
    // New ceramic gets a shade from 0..4.
    for (int k = 0; k < 20; k++)
    {
        const int i = field.Put(300 + k, 200, PT_CRMC);
        EXPECT_GE(field.Sim().parts[i].tmp2, 0);
        EXPECT_LE(field.Sim().parts[i].tmp2, 4);
    }
}
}

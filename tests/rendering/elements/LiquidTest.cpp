// The looks of the elements of tests/sim/elements/LiquidTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "sim/elements/ElementCalls.h"
#include "ElementCallsGraphics.h"

namespace
{
constexpr int X0 = 100, Y0 = 100;

TEST(Acid, GraphicsBrightensWithStrength)
{
    struct Case
    {
        int life, r, g, b;
    };
    // The colour columns are what is added to acid's own colour. Life is held to 49..75 and gives
    // a strength of 3 * (life - 49), at least 1; red gains four times that, green once and blue
    // twice. So life 75 gives 78 and adds 312, 78 and 156.
    const Case cases[] = {{75, 312, 78, 156}, {50, 12, 3, 6}, {49, 4, 1, 2}, {-1000, 4, 1, 2}, {9999, 312, 78, 156}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.life);
        FieldArt field;
        const CalledLook d = DrawNew(field, Glyph(PT_ACID).Life(c.life));
        EXPECT_EQ(d.colR, 0xED + c.r);
        EXPECT_EQ(d.colG, 0x55 + c.g);
        EXPECT_EQ(d.colB, 0xFF + c.b);
        EXPECT_TRUE(d.pixelMode & PMODE_BLUR);
        EXPECT_EQ(d.cached, 0);
    }
}

TEST(Gel, TakesUpWaterAndTurnsBlue)
{
    FieldArt field;
    field.Draw(X0, Y0, {"WWWWW", "WWWWW", "WWGWW", "WWWWW", "WWWWW"}, {{'W', PT_WATR}, {'G', PT_GEL}});
    for (int k = 0; k < 200; k++)
        UpdateAt(field, X0 + 2, Y0 + 2);
    const int held = field.TmpAt(X0 + 2, Y0 + 2);
    // This is more than the eight cells touching the gel could hold, and each unit of tmp accounts
    // for one water gone from the 24 drawn.
    EXPECT_GT(held, 10);
    EXPECT_EQ(field.Count(PT_WATR), 24 - held);

    const CalledLook dry = DrawNew(field, Glyph(PT_GEL).Tmp(0));
    EXPECT_EQ((std::vector<int>{dry.colR, dry.colG, dry.colB}), (std::vector<int>{255, 186, 0}));
    const CalledLook full = DrawNew(field, Glyph(PT_GEL).Tmp(100));
    EXPECT_EQ((std::vector<int>{full.colR, full.colG, full.colB}), (std::vector<int>{70, 71, 173}));
}

TEST(Glow, TurnsWaterIntoDeuteriumAndShowsHeat)
{
    FieldArt field;
    field.Put(X0, Y0, PT_GLOW);
    field.Put(X0 + 1, Y0, PT_WATR);
    int k = 0;
    // The loop ends once the glow is gone; the limit keeps a reaction that never comes from
    // hanging the test, and the checks below then fail.
    while (k < 20000 && field.TypeAt(X0, Y0) == PT_GLOW)
    {
        UpdateAt(field, X0, Y0);
        k++;
    }
    EXPECT_EQ(field.TypeAt(X0, Y0), 0);
    EXPECT_EQ(field.TypeAt(X0 + 1, Y0), PT_DEUT);
    EXPECT_EQ(field.LifeAt(X0 + 1, Y0), 10);
    EXPECT_GT(k, 1);

    EXPECT_EQ(DrawNew(field, Glyph(PT_GLOW).Temp(307.13f)).fireR, 0);
    EXPECT_EQ(DrawNew(field, Glyph(PT_GLOW).Temp(450.0f)).fireR, 2);
    // Converting NaN to int is undefined in C++, so it must be dealt with before the colour is
    // made; red ends at 255.
    const CalledLook nan = DrawNew(field, Glyph(PT_GLOW).Temp(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(nan.colR, 255);
}
}

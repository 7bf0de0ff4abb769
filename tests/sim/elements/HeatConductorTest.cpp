// HEAC: the nine-point temperature average, the insulator line test that decides which points take part,
// and a plate reaching one temperature.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>
#include "sim/elements/Element_HEAC.h"
#include "sim/elements/ElementCalls.h"

namespace
{
constexpr int X0 = 100, Y0 = 100;
}

TEST_F(FieldArtTest, LoneHeatConductorKeepsItsTemperatureOverFrames)
{
    field.Draw(X0, Y0, {"H"}, {{'H', Glyph(PT_HEAC).Temp(500.0f)}});
    field.Step(5);
    EXPECT_EQ(field.TempAt(X0, Y0), 500.0f);
}

// The worked case: an insulator two pixels along the row keeps the hot point of that row out, while the
// diagonal point, with a free line, is averaged in; nothing between the points is touched.
TEST_F(FieldArtTest, HeatConductorAveragesOnlyPointsWithAFreeLine)
{
    field.Draw(X0, Y0,
               {"H.I.R",
                ".....",
                ".....",
                ".....",
                "....D"},
               {{'H', Glyph(PT_HEAC).Temp(300.0f)},
                {'I', PT_INSL},
                {'R', Glyph(PT_DMND).Temp(900.0f)},
                {'D', Glyph(PT_DMND).Temp(500.0f)}});
    field.Step(1);
    EXPECT_EQ(field.TempAt(field.At('H')), 400.0f);
    EXPECT_EQ(field.TempAt(field.At('D')), 400.0f);
    EXPECT_EQ(field.TempAt(field.At('R')), 900.0f);
}

// What stands at one of the nine points (four pixels right of the HEAC) or on the line to it (two pixels
// right), and whether the point's 500 K then reaches the 300 K conductor.
struct PointCase
{
    const char *name;
    std::vector<std::string> art;
    std::map<char, Glyph> legend;
    float expectedHeac;
};

TEST(HeatConductorPoints, WhatTakesPartAndWhatBlocks)
{
    const Glyph heac = Glyph(PT_HEAC).Temp(300.0f);
    const std::vector<PointCase> cases = {
        {"conductor at the point", {"H...P"}, {{'H', heac}, {'P', Glyph(PT_DMND).Temp(500.0f)}}, 400.0f},
        {"insulator at the point", {"H...P"}, {{'H', heac}, {'P', Glyph(PT_INSL).Temp(500.0f)}}, 300.0f},
        {"powered HSWC at the point", {"H...P"}, {{'H', heac}, {'P', Glyph(PT_HSWC).Temp(500.0f).Life(10)}}, 400.0f},
        {"unpowered HSWC at the point", {"H...P"}, {{'H', heac}, {'P', Glyph(PT_HSWC).Temp(500.0f).Life(9)}}, 300.0f},
        {"unpowered HSWC on the line",
         {"H.W.P"},
         {{'H', heac}, {'W', Glyph(PT_HSWC).Life(0)}, {'P', Glyph(PT_DMND).Temp(500.0f)}},
         300.0f},
        {"powered HSWC on the line",
         {"H.W.P"},
         {{'H', heac}, {'W', Glyph(PT_HSWC).Life(10)}, {'P', Glyph(PT_DMND).Temp(500.0f)}},
         400.0f},
        {"photon at the point", {"H...P"}, {{'H', heac}, {'P', Glyph(PT_PHOT).Temp(500.0f)}}, 400.0f},
        // A temperature that is no finite number does not count, and the point is healed with the average.
        {"point whose temperature is no number",
         {"H...P"},
         {{'H', heac}, {'P', Glyph(PT_DMND).Temp(std::numeric_limits<float>::quiet_NaN())}},
         300.0f},
        {"point whose temperature is infinite",
         {"H...P"},
         {{'H', heac}, {'P', Glyph(PT_DMND).Temp(std::numeric_limits<float>::infinity())}},
         300.0f},
    };
    for (const PointCase &c : cases)
    {
        SCOPED_TRACE(c.name);
        FieldArt field;
        field.Draw(X0, Y0, c.art, c.legend);
        UpdateAt(field, X0, Y0);
        EXPECT_EQ(field.TempAt(X0, Y0), c.expectedHeac);
        const Particle *point = field.PartAt(X0 + 4, Y0);
        ASSERT_NE(point, nullptr);
        const bool takesPart = c.expectedHeac != 300.0f || !std::isfinite(c.legend.at('P').temp.value_or(0.0f));
        EXPECT_EQ(point->temp, takesPart ? c.expectedHeac : 500.0f);
    }
}

// The line is walked along its longer axis from its lower end; the cells stepped onto sideways count
// too. From (100, 100) to (104, 102) the walk visits (100,100) (100,101) (101,101) (102,101) (102,102)
// (103,102) (104,102); its y-major mirror swaps the roles.
TEST(HeatConductorLine, RasterisedCellsBlockAndOthersDoNot)
{
    struct Case
    {
        int x1, y1, x2, y2;
        int ix, iy; // the insulator
        bool blocked;
    };
    const Case cases[] = {
        {100, 100, 104, 102, 100, 101, true},
        {100, 100, 104, 102, 102, 101, true},
        {100, 100, 104, 102, 101, 100, false},
        {100, 100, 104, 102, 103, 101, false},
        {104, 102, 100, 100, 100, 101, true}, // walked from the other end: the same cells
        {104, 102, 100, 100, 101, 100, false},
        {100, 100, 102, 104, 101, 100, true}, // y-major
        {100, 100, 102, 104, 100, 101, false},
        {100, 100, 104, 104, 102, 102, true}, // diagonal (a tie walks along x)
        {100, 100, 104, 104, 102, 101, false},
        {100, 100, 100, 100, 100, 100, true}, // a single point tests itself
        {100, 100, 104, 100, 104, 100, true}, // both ends are included
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "(" << c.x1 << "," << c.y1 << ")->(" << c.x2 << "," << c.y2
                                        << ") insulator at (" << c.ix << "," << c.iy << ")");
        FieldArt field;
        field.Put(c.ix, c.iy, PT_INSL);
        EXPECT_EQ(Element_HEAC::HeatBlocked(&field.Sim(), c.x1, c.y1, c.x2, c.y2), c.blocked);
    }
    FieldArt empty;
    empty.Put(110, 110, PT_DMND);
    EXPECT_FALSE(Element_HEAC::HeatBlocked(&empty.Sim(), 108, 108, 112, 112)); // a conductor never blocks
}

// The update finds its points with the line test: an insulator anywhere in the 9 x 9 square shuts out
// exactly the points whose line HeatBlocked reports blocked.
TEST_F(FieldArtTest, HeatConductorUpdateAgreesWithTheLineTestEverywhere)
{
    Simulation &sim = field.Sim();
    for (int iy = Y0 - 4; iy <= Y0 + 4; iy++)
        for (int ix = X0 - 4; ix <= X0 + 4; ix++)
        {
            if (ix == X0 && iy == Y0)
                continue;
            SCOPED_TRACE(testing::Message() << "insulator at (" << ix - X0 << ", " << iy - Y0 << ")");
            std::vector<int> made = {field.Put(X0, Y0, Glyph(PT_HEAC).Temp(300.0f)), field.Put(ix, iy, PT_INSL)};
            int open = 0;
            for (int ox = -4; ox <= 4; ox += 4)
                for (int oy = -4; oy <= 4; oy += 4)
                {
                    const int px = X0 + ox, py = Y0 + oy;
                    if ((!ox && !oy) || (px == ix && py == iy))
                        continue;
                    made.push_back(field.Put(px, py, Glyph(PT_DMND).Temp(500.0f)));
                    open += !Element_HEAC::HeatBlocked(&sim, X0, Y0, px, py);
                }
            UpdateAt(field, X0, Y0);
            EXPECT_FLOAT_EQ(field.TempAt(X0, Y0), (300.0f + 500.0f * float(open)) / float(open + 1));
            for (int i : made)
                sim.KillPart(i);
        }
}

TEST_F(FieldArtTest, TwoHeatConductorsPullTheirPointsToOneTemperature)
{
    field.Draw(X0, Y0, {"A...B...D"},
               {{'A', Glyph(PT_HEAC).Temp(300.0f)},
                {'B', Glyph(PT_HEAC).Temp(600.0f)},
                {'D', Glyph(PT_DMND).Temp(900.0f)}});
    field.Step(20);
    const float a = field.TempAt(field.At('A')), b = field.TempAt(field.At('B')), d = field.TempAt(field.At('D'));
    EXPECT_NEAR(a, b, 0.01f);
    EXPECT_NEAR(b, d, 0.01f);
    // Every step gives its points their mean, so what the three held between them stays.
    EXPECT_NEAR(a + b + d, 1800.0f, 0.1f);
}

// A plate with a hot end reaches one temperature across its 40 columns within 60 frames (the plain
// exchange between neighbours of a diamond plate leaves its far end near 330 K by then).
TEST_F(FieldArtTest, HeatConductorPlateCarriesHeatAcrossQuickly)
{
    const int w = 40;
    for (int k = 0; k < w; k++)
        for (int row = 0; row < 4; row++)
            field.Put(X0 + k, Y0 + row, Glyph(PT_HEAC).Temp(k < 4 ? 1000.0f : 300.0f));
    field.Step(60);
    const float mean = (4.0f * 1000.0f + float(w - 4) * 300.0f) / float(w);
    EXPECT_NEAR(field.TempAt(X0 + w - 1, Y0 + 1), mean, 0.5f);
    EXPECT_NEAR(field.TempAt(X0, Y0 + 1), mean, 0.5f);
}

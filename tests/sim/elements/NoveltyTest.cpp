// The eraser's icon, the retired 116, and the novelty elements LOVE, LOLZ and MORT.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <utility>
#include <string>
#include <vector>
#include "core/ImageBuffer.h"
#include "sim/elements/Element_NONE.h"
#include "sim/elements/ElementCalls.h"

namespace
{
constexpr uint32_t Red = 0xFE0000;

int CountRed(const ImageBuffer &icon)
{
    int n = 0;
    for (int k = 0; k < icon.width * icon.height; k++)
    {
        EXPECT_TRUE(icon.pixels[k] == 0 || icon.pixels[k] == Red) << "pixel " << k;
        n += icon.pixels[k] == Red;
    }
    return n;
}

std::vector<std::string> Art(const ImageBuffer &icon)
{
    std::vector<std::string> rows;
    for (int y = 0; y < icon.height; y++)
    {
        std::string row;
        for (int x = 0; x < icon.width; x++)
            row += icon.pixels[y * icon.width + x] == Red ? 'X' : '.';
        rows.push_back(row);
    }
    return rows;
}
}

TEST(EraserIcon, MenuIconIsARedCross)
{
    FieldArt field;
    ElementIconFunc make = field.Sim().elements[PT_NONE].IconMaker;
    ASSERT_NE(make, nullptr);
    std::unique_ptr<ImageBuffer> icon(make(0, 26, 14));
    ASSERT_EQ(icon->width, 26);
    ASSERT_EQ(icon->height, 14);
    const std::vector<std::string> expected = {
        "..........................",
        "..........................",
        "..........................",
        ".........XX.....XX........",
        "..........XX...XX.........",
        "...........XX.XX..........",
        "............XXX...........",
        "............XXX...........",
        "...........XX.XX..........",
        "..........XX...XX.........",
        ".........XX.....XX........",
        "..........................",
        "..........................",
        "..........................",
    };
    EXPECT_EQ(Art(*icon), expected);
    EXPECT_EQ(CountRed(*icon), 30);
    // Only the eraser has an icon of its own.
    for (int t = 1; t < PT_NUM; t++)
        EXPECT_EQ(field.Sim().elements[t].IconMaker, nullptr) << t;
}

TEST(EraserIcon, OtherSizesKeepTheSameCorner)
{
    struct Case
    {
        int w, h, red;
    };
    // 12 wide: only columns 9 and 10 of row 3 lie inside; below 12 nothing; 30 x 20 gets ten rows of four
    // (two shared); a short picture is cut off at its last row.
    const Case cases[] = {{12, 14, 2}, {10, 10, 0}, {11, 14, 0}, {0, 0, 0}, {30, 20, 38}, {26, 5, 8}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        std::unique_ptr<ImageBuffer> icon(Element_NONE::MakeIcon(0, c.w, c.h));
        EXPECT_EQ(icon->width, c.w);
        EXPECT_EQ(icon->height, c.h);
        EXPECT_EQ(CountRed(*icon), c.red);
    }
}

// LOVE and LOLZ are arranged by the core into their 9 x 9 pictures, on the block grid of 9 pixels.
TEST(NoveltyPatterns, LoveAndLolzDrawTheirPictures)
{
    const std::vector<std::string> heart = {
        "..XX.XX..",
        ".X..X..X.",
        "X.......X",
        "X.......X",
        ".X.....X.",
        ".X.....X.",
        "..X...X..",
        "...X.X...",
        "....X....",
    };
    const std::vector<std::string> lol = {
        ".........",
        "X.....X..",
        "X.....X..",
        "X..XX..X.",
        "X.X..X.X.",
        "X.X..X.X.",
        ".X.XX..X.",
        ".X.....X.",
        ".X.....X.",
    };
    for (auto [type, picture] : {std::pair{PT_LOVE, heart}, std::pair{PT_LOLZ, lol}})
    {
        SCOPED_TRACE(type);
        FieldArt field;
        field.Put(40, 50, type); // block (4, 5): the picture's corner is (36, 45)
        field.Step(2);
        std::vector<std::string> drawn;
        for (int v = 0; v < 9; v++)
        {
            std::string row;
            for (int u = 0; u < 9; u++)
                row += field.TypeAt(36 + u, 45 + v) == type ? 'X' : '.';
            drawn.push_back(row);
        }
        EXPECT_EQ(drawn, picture);
        int count = 0;
        for (const std::string &row : picture)
            count += int(std::count(row.begin(), row.end(), 'X'));
        EXPECT_EQ(field.Count(type), count);
    }
}

TEST(SteamTrain, PuffsSmokeAboveItself)
{
    FieldArt field;
    field.Put(100, 100, PT_MORT);
    UpdateAt(field, 100, 100);
    EXPECT_EQ(field.TypeAt(100, 99), PT_SMKE);
    EXPECT_EQ(field.Count(PT_SMKE), 1);
    // Only into a free pixel.
    UpdateAt(field, 100, 100);
    EXPECT_EQ(field.Count(PT_SMKE), 1);
    field.Put(120, 100, PT_MORT);
    field.Put(120, 99, PT_DMND);
    UpdateAt(field, 120, 100);
    EXPECT_EQ(field.TypeAt(120, 99), PT_DMND);
    EXPECT_EQ(field.Count(PT_SMKE), 1);
}

TEST_F(FieldArtTest, SteamTrainKeepsPuffingOverFrames)
{
    field.Draw(100, 200, {"M"}, {{'M', PT_MORT}});
    field.Step(30);
    EXPECT_EQ(field.Count(PT_MORT), 1);
    EXPECT_GE(field.Count(PT_SMKE), 10);
}

// The retired 116 falls and piles like dust (it has dust's motion values and no behaviour of its own, so
// from the same drop and seed it lands exactly as DUST does), is offered in no menu, and can still be made.
TEST(RetiredElement, FallsAndPilesExactlyLikeDust)
{
    const int floorY = 300;
    auto drop = [](int type) {
        auto field = std::make_unique<FieldArt>();
        field->Run(150, floorY, 250, floorY, PT_DMND);
        for (int y = 200; y < 210; y++)
            field->Run(195, y, 204, y, type);
        field->Step(400);
        return field;
    };
    auto retired = drop(PT_116);
    const Element &el = retired->Sim().elements[PT_116];
    EXPECT_EQ(el.MenuVisible, 0);
    EXPECT_EQ(el.Update, nullptr);
    EXPECT_TRUE(el.Enabled);
    EXPECT_EQ(retired->Count(PT_116), 100);
    // All of it lies in a low pile on the floor, spread well beyond the ten columns it fell as.
    EXPECT_EQ(retired->CountIn(PT_116, 150, floorY - 3, 250, floorY - 1), 100);
    EXPECT_GT(retired->CountIn(PT_116, 150, floorY - 1, 185, floorY - 1), 5);
    EXPECT_GT(retired->CountIn(PT_116, 214, floorY - 1, 250, floorY - 1), 5);

    auto dust = drop(PT_DUST);
    for (int y = floorY - 10; y < floorY; y++)
        for (int x = 150; x <= 250; x++)
            ASSERT_EQ(retired->TypeAt(x, y) == PT_116, dust->TypeAt(x, y) == PT_DUST) << x << "," << y;
}

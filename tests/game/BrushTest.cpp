/*
 * Checks the pixels of the game's brushes by turning their bitmap and outline arrays into rows of
 * text, so that expected shapes can be written as small pictures. The rectangle, ellipse and
 * triangle are built through one factory and compared with tables, then tried with changed and
 * extreme radii. The bitmap brush is tested from its file data: padding to an odd side, scaling,
 * the cutoff for a set pixel and refused input. Each test builds its own brushes, and no state is
 * shared between them.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "game/brushes/BitmapBrush.h"
#include "game/brushes/Brush.h"
#include "game/brushes/EllipseBrush.h"
#include "game/brushes/TriangleBrush.h"

namespace
{
// Rows of '#' (set) and '.' (clear) for one of the brush's arrays.
std::vector<std::string> Picture(const Brush &brush, const unsigned char *pixels)
{
    std::vector<std::string> rows;
    // A null array gives no rows, so a brush without pixels fails the comparison instead of
    // crashing the test.
    if (!pixels)
        return rows;
    BrushPoint size = brush.GetSize();
    for (int j = 0; j < size.y; j++)
    {
        std::string row;
        // Pixels lie row by row, and any nonzero value counts as set, so the pictures can't tell
        // 128 from 200.
        for (int i = 0; i < size.x; i++)
            row += pixels[i + j * size.x] ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Shape(const Brush &brush)
{
    return Picture(brush, brush.GetBitmap());
}

std::vector<std::string> Outline(const Brush &brush)
{
    return Picture(brush, brush.GetOutline());
}

enum class Kind
{
    Rectangle,
    Ellipse,
    Triangle,
};

std::unique_ptr<Brush> Make(Kind kind, BrushPoint radius)
{
    switch (kind)
    {
    case Kind::Ellipse:
        return std::make_unique<EllipseBrush>(radius);
    case Kind::Triangle:
        return std::make_unique<TriangleBrush>(radius);
    default:
        return std::make_unique<Brush>(radius);
    }
}
}

// The triangle rows follow a half-width of rx * j / (2 * ry), rounded down, for row j from the
// top: radius 3,2 gives 0, 0, 1, 2, 3.
TEST(Brush, ShapesForSmallRadii)
{
    struct Case
    {
        Kind kind;
        BrushPoint radius;
        std::vector<std::string> rows;
    } cases[] = {
        {Kind::Rectangle, {0, 0}, {"#"}},
        {Kind::Ellipse, {0, 0}, {"#"}},
        {Kind::Triangle, {0, 0}, {"#"}},
        {Kind::Rectangle, {2, 1}, {"#####", "#####", "#####"}},
        {Kind::Ellipse, {2, 2}, {"..#..", ".###.", "#####", ".###.", "..#.."}},
        {Kind::Ellipse, {3, 1}, {"...#...", "#######", "...#..."}},
        {Kind::Ellipse, {3, 2}, {"...#...", ".#####.", "#######", ".#####.", "...#..."}},
        {Kind::Ellipse, {1, 3}, {".#.", ".#.", ".#.", "###", ".#.", ".#.", ".#."}},
        // A radius of 0 in one direction is a straight line.
        {Kind::Ellipse, {0, 2}, {"#", "#", "#", "#", "#"}},
        {Kind::Ellipse, {2, 0}, {"#####"}},
        {Kind::Triangle, {2, 2}, {"..#..", "..#..", ".###.", ".###.", "#####"}},
        {Kind::Triangle, {3, 1}, {"...#...", "..###..", "#######"}},
        {Kind::Triangle, {3, 2}, {"...#...", "...#...", "..###..", ".#####.", "#######"}},
        {Kind::Triangle, {1, 3}, {".#.", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
        {Kind::Triangle,
         {4, 4},
         {"....#....", "....#....", "...###...", "...###...", "..#####..", "..#####..", ".#######.", ".#######.",
          "#########"}},
    };
    for (const Case &c : cases)
    {
        auto brush = Make(c.kind, c.radius);
        SCOPED_TRACE(testing::Message() << int(c.kind) << " radius " << c.radius.x << "," << c.radius.y);
        EXPECT_EQ(brush->GetRadius(), c.radius);
        EXPECT_EQ(brush->GetSize(), (BrushPoint{2 * c.radius.x + 1, 2 * c.radius.y + 1}));
        EXPECT_EQ(Shape(*brush), c.rows);
    }
}

// An outline pixel is a set pixel with a clear or off-bitmap neighbour above, below, left or
// right; diagonals don't count. In the 2,2 ellipse the pixel at 2,1 touches clear corners only
// diagonally, so it is left out.
TEST(Brush, OutlinesAreTheShapesEdge)
{
    struct Case
    {
        Kind kind;
        BrushPoint radius;
        std::vector<std::string> rows;
    } cases[] = {
        {Kind::Rectangle, {0, 0}, {"#"}},
        {Kind::Triangle, {0, 0}, {"#"}},
        {Kind::Rectangle, {1, 1}, {"###", "#.#", "###"}},
        {Kind::Rectangle, {2, 1}, {"#####", "#...#", "#####"}},
        {Kind::Ellipse, {2, 2}, {"..#..", ".#.#.", "#...#", ".#.#.", "..#.."}},
        // The centre pixel has all four neighbours set.
        {Kind::Ellipse, {3, 1}, {"...#...", "###.###", "...#..."}},
        {Kind::Triangle,
         {4, 4},
         {"....#....", "....#....", "...#.#...", "...#.#...", "..#...#..", "..#...#..", ".#.....#.", ".#.....#.",
          "#########"}},
    };
    for (const Case &c : cases)
    {
        auto brush = Make(c.kind, c.radius);
        SCOPED_TRACE(testing::Message() << int(c.kind) << " radius " << c.radius.x << "," << c.radius.y);
        EXPECT_EQ(Outline(*brush), c.rows);
    }
}

TEST(Brush, EllipseIsSymmetricWithItsPolesSet)
{
    for (int rx = 0; rx <= 12; rx++)
    {
        for (int ry = 0; ry <= 12; ry++)
        {
            EllipseBrush brush({rx, ry});
            auto rows = Shape(brush);
            // Has to stop the test on a mismatch, because the row lookups below rely on this
            // count.
            ASSERT_EQ(rows.size(), size_t(2 * ry + 1));
            for (size_t j = 0; j < rows.size(); j++)
            {
                EXPECT_EQ(rows[j], std::string(rows[j].rbegin(), rows[j].rend())) << rx << "," << ry;
                EXPECT_EQ(rows[j], rows[rows.size() - 1 - j]) << rx << "," << ry;
            }
            EXPECT_EQ(rows.front()[rx], '#');
            EXPECT_EQ(rows.back()[rx], '#');
            EXPECT_EQ(rows[ry], std::string(2 * rx + 1, '#'));
        }
    }
}

TEST(Brush, SetRadiusRebuildsAndClampsWildRadii)
{
    EllipseBrush brush({4, 4});
    // In a brush one row high every pixel borders the outside, so the outline equals the shape; a
    // stale array of the old 9 x 9 size would show here.
    brush.SetRadius({1, 0});
    EXPECT_EQ(Shape(brush), (std::vector<std::string>{"###"}));
    EXPECT_EQ(Outline(brush), (std::vector<std::string>{"###"}));

    brush.SetRadius({-7, -1});
    EXPECT_EQ(brush.GetRadius(), (BrushPoint{0, 0}));
    EXPECT_EQ(Shape(brush), (std::vector<std::string>{"#"}));

    // The radius must be clamped before the size is worked out, since 2 * (1 << 30) + 1 doesn't
    // fit a 32-bit int. Each direction is clamped by itself: the 3 stays and gives 7.
    Brush big({1 << 30, 3});
    EXPECT_EQ(big.GetRadius(), (BrushPoint{Brush::MaxRadius, 3}));
    EXPECT_EQ(big.GetSize(), (BrushPoint{2 * Brush::MaxRadius + 1, 7}));
    ASSERT_NE(big.GetBitmap(), nullptr);
}

TEST(BitmapBrush, EvenSideGetsAnEmptyLastRowAndColumn)
{
    // 4 x 4: a diagonal of 200, a 128 (a pixel: the top bit is set) and a 127 (not one).
    std::vector<unsigned char> file(16, 0);
    // With a side of 4, steps of 5 walk down the diagonal; index 3 is the top right pixel and 12
    // the bottom left.
    file[0] = 200;
    file[5] = 200;
    file[10] = 200;
    file[15] = 200;
    file[3] = 128;
    file[12] = 127;
    BitmapBrush brush(file, 4);
    EXPECT_EQ(brush.GetSourceSize(), (BrushPoint{5, 5}));
    EXPECT_EQ(brush.GetRadius(), (BrushPoint{2, 2}));
    EXPECT_EQ(Shape(brush), (std::vector<std::string>{"#..#.", ".#...", "..#..", "...#.", "....."}));
    // The bitmap keeps the file's values at the original size rather than reducing them to 0 and
    // 1.
    EXPECT_EQ(brush.GetBitmap()[3], 128);
    EXPECT_EQ(brush.GetBitmap()[0], 200);
    EXPECT_EQ(Outline(brush), Shape(brush));
}

TEST(BitmapBrush, ScalesByInterpolationAndComesBack)
{
    // A solid 3 x 3 block of 255 in a 5 x 5 file.
    std::vector<char> file(25, 0);
    // Where char is signed, char(255) is stored as -1, yet it must still count as a full pixel.
    for (int y = 1; y <= 3; y++)
        for (int x = 1; x <= 3; x++)
            file[x + y * 5] = char(255);
    BitmapBrush brush(file, 5);
    const std::vector<std::string> original{".....", ".###.", ".###.", ".###.", "....."};
    EXPECT_EQ(Shape(brush), original);

    brush.SetRadius({4, 4});
    // Sampled at i * 5 / 9: the block's edges blend with the empty border.
    auto scaled = Shape(brush);
    ASSERT_EQ(scaled.size(), 9u);
    EXPECT_EQ(scaled[0], ".........");
    // Row 1 samples at 0.56, so columns 2 to 5 get about 142 of 255 and are set, while column 1
    // gets 0.56 * 0.56 of 255, about 79, and stays clear.
    EXPECT_EQ(scaled[1], "..####...");
    EXPECT_EQ(scaled[4], ".######..");
    EXPECT_EQ(scaled[8], ".........");

    // The single pixel samples the empty corner. Coming back to 2,2 then works only if scaling
    // starts from the file's data, not from the last bitmap.
    brush.SetRadius({0, 0});
    EXPECT_EQ(Shape(brush), (std::vector<std::string>{"."}));
    brush.SetRadius({2, 2});
    EXPECT_EQ(Shape(brush), original);
}

TEST(BitmapBrush, ExactlyHalfIsNotSetAfterScaling)
{
    // At the original size 128 is set, but a scaled pixel must be above 128, and blending equal
    // values can't exceed them.
    std::vector<unsigned char> file(9, 128);
    BitmapBrush brush(file, 3);
    EXPECT_EQ(Shape(brush), (std::vector<std::string>{"###", "###", "###"}));
    brush.SetRadius({2, 2});
    EXPECT_EQ(Shape(brush), (std::vector<std::string>(5, ".....")));
}

TEST(BitmapBrush, RefusesDataShorterThanItsSide)
{
    std::vector<unsigned char> file(10, 255);
    EXPECT_THROW(BitmapBrush(file, 4), std::invalid_argument);
    // Needs a check of its own: -1 squared is 1, which 10 bytes would satisfy.
    EXPECT_THROW(BitmapBrush(file, -1), std::invalid_argument);
    // A side of 0 is even too, so it is padded to a single clear pixel and not refused.
    BitmapBrush empty(std::vector<unsigned char>{}, 0);
    EXPECT_EQ(Shape(empty), (std::vector<std::string>{"."}));
}

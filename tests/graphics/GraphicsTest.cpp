/*
 * Draws primitives on a surface of known colour and compares the pixels that changed with exact
 * values, counts or position sets. Each test builds its own surfaces, so nothing carries over
 * between tests; within a test a surface may take several draws, and later checks then see their
 * combined result. Lines are checked against an independent unclipped walk, the other shapes
 * against hand-worked numbers. Rounding, doubled edges and clipping limits are part of what is
 * pinned down, so a change of a single colour step or pixel fails.
 */
#include "core/ImageBuffer.h"
#include "graphics/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace
{
constexpr int W = Graphics::Width;
constexpr int H = Graphics::Height;

// A drawing surface that starts in one flat colour, so that whatever differs from it afterwards
// was drawn. At does no bounds check; callers must pass positions on the surface.
struct Surface
{
    Graphics g;
    explicit Surface(uint32_t fill = 0) { Fill(fill); }
    void Fill(uint32_t colour) { std::fill(g.Data(), g.Data() + W * H, colour); }
    uint32_t At(int x, int y) const { return g.Data()[y * W + x]; }
    // The positions whose pixel differs from colour.
    std::set<std::pair<int, int>> Changed(uint32_t colour) const
    {
        std::set<std::pair<int, int>> changed;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (At(x, y) != colour)
                    changed.insert({ x, y });
        return changed;
    }
};

// The line walk as written, pixel by pixel with no clipping, to compare the clipped walk against.
std::set<std::pair<int, int>> ReferenceLine(int x1, int y1, int x2, int y2, int maxX, int maxY)
{
    std::set<std::pair<int, int>> pixels;
    bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    // Swapping the axes lets one loop over x serve steep lines as well; px and py swap them back.
    // An exact diagonal is not steep and has slope 1.
    if (steep)
    {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    // The loop only counts upwards, so without this swap a line given right to left would yield no
    // pixels.
    if (x1 > x2)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // A single point would divide by zero; with slope 0 it yields its one pixel.
    float slope = x1 == x2 ? 0.0f : float(std::abs(y2 - y1)) / float(x2 - x1);
    int step = y2 > y1 ? 1 : -1;
    float error = 0.0f;
    for (int x = x1, y = y1; x <= x2; ++x)
    {
        int px = steep ? y : x, py = steep ? x : y;
        if (px >= 0 && px <= maxX && py >= 0 && py <= maxY)
            pixels.insert({ px, py });
        error += slope;
        // A tie steps at once: from (0,0) to (10,5) the slope is 0.5, so y becomes 1 right after
        // the first pixel.
        if (error >= 0.5f)
        {
            y += step;
            error -= 1.0f;
        }
    }
    return pixels;
}
}

TEST(Graphics, BlendAddAndContrastAtTheirEdges)
{
    struct Case
    {
        const char *what;
        uint32_t below;
        std::function<void(Graphics &)> draw;
        uint32_t expected;
    };
    // Blending shifts right by 8 instead of dividing by 255, so white at alpha 0 becomes 255 * 255
    // >> 8 = 254. In the two threshold cases green 0xAA is 170, and 3 * 170 plus blue 1 or 2 gives
    // 511 or 512, where the contrast colour flips.
    const Case cases[] = {
        { "white at 128 over black", 0x000000, [](Graphics &g) { g.DrawPixel(5, 5, 255, 255, 255, 128); }, 0x7F7F7F },
        { "alpha 0 darkens one step", 0xFFFFFF, [](Graphics &g) { g.DrawPixel(5, 5, 0, 0, 0, 0); }, 0xFEFEFE },
        { "alpha 255 writes exactly", 0x123456, [](Graphics &g) { g.DrawPixel(5, 5, 1, 2, 3, 255); }, 0x010203 },
        { "additive saturates", 0x808080, [](Graphics &g) { g.DrawPixelAdditive(5, 5, 255, 0, 0, 255); }, 0xFF7F7F },
        { "additive at 0 darkens", 0x808080, [](Graphics &g) { g.DrawPixelAdditive(5, 5, 255, 0, 0, 0); }, 0x7F7F7F },
        { "contrast of black", 0x000000, [](Graphics &g) { g.XorLine(5, 5, 5, 5); }, 0xC0C0C0 },
        { "contrast of white", 0xFFFFFF, [](Graphics &g) { g.XorLine(5, 5, 5, 5); }, 0x404040 },
        { "contrast at v = 511", 0x00AA01, [](Graphics &g) { g.XorLine(5, 5, 5, 5); }, 0xC0C0C0 },
        { "contrast at v = 512", 0x00AA02, [](Graphics &g) { g.XorLine(5, 5, 5, 5); }, 0x404040 },
        { "packed picture at factor 0.7", 0x000000,
            [](Graphics &g) {
                const unsigned char picture[] = { 1, 1, 255, 255, 255, 255 };
                g.DrawRGBAImage(picture, 5, 5, 0.7f);
            },
            0xB1B1B1 }, // alpha 178: 255 * 178 >> 8
    };
    for (const Case &c : cases)
    {
        Surface s(c.below);
        c.draw(s.g);
        EXPECT_EQ(s.At(5, 5), c.expected) << c.what;
        // Holds only while the expected colour differs from the one below; a case with equal
        // colours would count 0 changes.
        EXPECT_EQ(s.Changed(c.below).size(), 1u) << c.what;
    }
}

TEST(Graphics, PixelsOutsideTheSurfaceAreSkipped)
{
    Surface s;
    // One step past each side. Without a check on x, (629, 0) would land in the buffer at (0, 1)
    // and (-1, 5) at (628, 4).
    for (auto [x, y] : std::vector<std::pair<int, int>> { { 629, 0 }, { 0, 424 }, { -1, 5 }, { 5, -1 } })
    {
        s.g.DrawPixel(x, y, 255, 255, 255, 255);
        s.g.DrawPixelAdditive(x, y, 255, 255, 255, 255);
    }
    EXPECT_TRUE(s.Changed(0).empty());
    s.g.DrawPixel(628, 423, 255, 255, 255, 255);
    EXPECT_EQ(s.g.Data()[W * H - 1], 0xFFFFFFu);
}

TEST(Graphics, LinesWalkTheirMajorAxis)
{
    struct Case
    {
        int x1, y1, x2, y2;
        size_t pixels;
    };
    // The pixel count is the longer axis distance plus one, whichever axis that is.
    for (Case c : { Case { 0, 0, 10, 5, 11 }, Case { 5, 0, 0, 10, 11 }, Case { 3, 3, 3, 3, 1 }, Case { 0, 0, 7, 7, 8 } })
    {
        Surface s;
        s.g.DrawLine(c.x1, c.y1, c.x2, c.y2, 255, 255, 255, 255);
        auto changed = s.Changed(0);
        EXPECT_EQ(changed.size(), c.pixels);
        EXPECT_EQ(changed, ReferenceLine(c.x1, c.y1, c.x2, c.y2, W - 1, H - 1));
    }
}

TEST(Graphics, ClippedLinesDrawWhatTheWholeLineWould)
{
    struct Case
    {
        int x1, y1, x2, y2;
    };
    // The first line reaches x = 0 after 100 steps of slope 295 / 800, with y already at 42 and an
    // error near -0.125. Clipping that restarted the error at 0 there could shift later steps.
    for (Case c : { Case { -100, 5, 700, 300 }, Case { 700, 400, -30, -200 }, Case { 300, -5000, 310, 5000 },
             Case { -40000, 100, 40000, 120 }, Case { 620, 10, 640, 40 } })
    {
        Surface s;
        s.g.DrawLine(c.x1, c.y1, c.x2, c.y2, 255, 255, 255, 255);
        EXPECT_EQ(s.Changed(0), ReferenceLine(c.x1, c.y1, c.x2, c.y2, W - 1, H - 1));
        Surface x;
        x.g.XorLine(c.x1, c.y1, c.x2, c.y2);
        // Contrast lines stop at a smaller area than DrawLine, 612 x 384 pixels.
        EXPECT_EQ(x.Changed(0), ReferenceLine(c.x1, c.y1, c.x2, c.y2, 611, 383));
    }
}

TEST(Graphics, RectanglesAndTheirQuirks)
{
    Surface twice;
    twice.g.DrawRect(10, 10, 5, 1, 255, 255, 255, 128);
    EXPECT_EQ(twice.At(12, 10), 0xBEBEBEu); // blended twice: 0x7F, then (255 * 128 + 127 * 127) >> 8
    EXPECT_EQ(twice.Changed(0).size(), 5u);

    Surface noWidth;
    noWidth.g.DrawRect(10, 10, 0, 5, 255, 255, 255, 255);
    // The sides lie at x and x + w - 1, here 10 and 9, and leave out the first and last rows,
    // which belong to the horizontal edges. With width 0 those edges are empty.
    std::set<std::pair<int, int>> sides { { 10, 11 }, { 10, 12 }, { 10, 13 }, { 9, 11 }, { 9, 12 }, { 9, 13 } };
    EXPECT_EQ(noWidth.Changed(0), sides);

    Surface fill;
    fill.g.FillRect(10, 10, 3, 2, 255, 255, 255, 255);
    fill.g.FillRect(10, 10, 0, 5, 255, 255, 255, 255);
    fill.g.FillRect(10, 10, 5, -1, 255, 255, 255, 255);
    EXPECT_EQ(fill.Changed(0).size(), 6u);

    Surface clear(0xFFFFFF);
    clear.g.ClearRect(10, 10, 5, 5);
    auto cleared = clear.Changed(0xFFFFFF);
    // The left column and top row stay uncleared: 11 to 14 on both axes, 4 x 4 pixels. Covering
    // the whole surface therefore takes a start at -1 and a size one larger.
    EXPECT_EQ(cleared.size(), 16u);
    EXPECT_EQ(*cleared.begin(), std::make_pair(11, 11));
    EXPECT_EQ(*cleared.rbegin(), std::make_pair(14, 14));
    clear.g.ClearRect(-1, -1, 630, 425);
    EXPECT_TRUE(clear.Changed(0).empty());
}

TEST(Graphics, ContrastRectangleDotsItsEdges)
{
    Surface s;
    s.g.XorRect(10, 10, 5, 4);
    // In this rectangle the dots are the edge pixels whose x + y is even, so the corners (10, 13)
    // and (14, 13) stay out.
    std::set<std::pair<int, int>> dots { { 10, 10 }, { 12, 10 }, { 14, 10 }, { 11, 13 }, { 13, 13 }, { 10, 12 }, { 14, 12 } };
    EXPECT_EQ(s.Changed(0), dots);
}

TEST(Graphics, Ellipses)
{
    Surface column;
    column.g.DrawCircle(50, 50, 0, 3, 255, 255, 255, 255);
    // A zero x radius leaves a vertical line of 2 * 3 + 1 pixels.
    EXPECT_EQ(column.Changed(0).size(), 7u);

    Surface small;
    small.g.DrawCircle(50, 50, 1, 1, 255, 255, 255, 255);
    std::set<std::pair<int, int>> plus { { 49, 50 }, { 51, 50 }, { 50, 50 }, { 50, 49 }, { 50, 51 } };
    EXPECT_EQ(small.Changed(0), plus);

    // Every outline pixel is drawn once: blending at 128 leaves one shade only.
    Surface outline;
    outline.g.DrawCircle(100, 100, 20, 12, 255, 255, 255, 128);
    // A pixel blended twice would show 0xBEBEBE instead.
    for (auto [x, y] : outline.Changed(0))
        EXPECT_EQ(outline.At(x, y), 0x7F7F7Fu) << x << "," << y;

    // The filled ellipse covers the outline and is symmetric about its centre.
    Surface filled;
    filled.g.FillCircle(100, 100, 20, 12, 255, 255, 255, 255);
    for (auto [x, y] : outline.Changed(0))
        EXPECT_EQ(filled.At(x, y), 0xFFFFFFu);
    for (auto [x, y] : filled.Changed(0))
        EXPECT_EQ(filled.At(200 - x, 200 - y), 0xFFFFFFu);
}

TEST(Graphics, Images)
{
    ImageBuffer image(10, 10);
    // Red holds the column and blue the row, both from 1, so each pixel identifies its source
    // position and none equals the black background.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            image.pixels[y * 10 + x] = 0x010000u * uint32_t(x + 1) + uint32_t(y + 1);

    Surface s;
    s.g.DrawImage(&image, 620, 0, 255);
    EXPECT_TRUE(s.Changed(0).empty()) << "an image passing the right edge is left out";
    s.g.DrawImage(&image, 619, 0, 255);
    EXPECT_EQ(s.At(628, 9), image.pixels[99]);
    EXPECT_EQ(s.Changed(0).size(), 100u);

    Surface bottom;
    bottom.g.DrawImage(&image, 0, 420, 255);
    // The bottom edge clips instead of rejecting: rows 420 to 423 remain, 4 x 10 pixels.
    EXPECT_EQ(bottom.Changed(0).size(), 40u);
    EXPECT_EQ(bottom.At(0, 423), image.pixels[30]);

    Surface left;
    left.g.DrawImage(&image, -3, -2, 255);
    EXPECT_EQ(left.At(0, 0), image.pixels[2 * 10 + 3]);
    EXPECT_EQ(left.Changed(0).size(), 7u * 8u);

    Surface blended(0xFFFFFF);
    blended.g.DrawImage(image.pixels.get(), 0, 0, 10, 10, 0);
    EXPECT_EQ(blended.At(0, 0), 0xFEFEFEu);

    Surface none;
    none.g.DrawImage(static_cast<const ImageBuffer *>(nullptr), 0, 0, 255);
    none.g.DrawImage(image.pixels.get(), 0, 0, 0, 10, 255);
    none.g.DrawImage(&image, -10, 0, 255);
    none.g.DrawImage(&image, 0, -10, 255);
    EXPECT_TRUE(none.Changed(0).empty());
}

TEST(Graphics, CaptureCopiesTheWholeSurface)
{
    Surface s;
    s.g.DrawPixel(628, 423, 9, 8, 7, 255);
    auto frame = s.g.CaptureFrame();
    // The sizes are asserted first because the index below relies on them.
    ASSERT_EQ(frame->width, W);
    ASSERT_EQ(frame->height, H);
    EXPECT_EQ(frame->pixels[W * H - 1], 0x090807u);
}

TEST(Graphics, SymbolsArePackedPictures)
{
    for (const unsigned char *picture : { Graphics::SaveSymbol(), Graphics::UploadSymbol() })
    {
        // The first two bytes are the width and height, as in the 1 x 1 picture above.
        EXPECT_EQ(picture[0], 200);
        EXPECT_EQ(picture[1], 200);
    }
    Surface s;
    s.g.DrawRGBAImage(Graphics::SaveSymbol(), 0, 0, 0.7f);
    EXPECT_FALSE(s.Changed(0).empty());
}

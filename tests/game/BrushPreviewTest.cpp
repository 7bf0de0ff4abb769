#include "game/brushes/Brush.h"
#include "game/brushes/EllipseBrush.h"
#include "rendering/Renderer.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace
{
constexpr int W = 629;
constexpr int H = 424;

// A renderer drawing into a black picture of its own; the preview's contrast pixels turn light grey.
struct Preview
{
    std::vector<uint32_t> pixels = std::vector<uint32_t>(W * H, 0);
    Renderer ren;
    Preview() { ren.Pixels = pixels.data(); }
    std::set<std::pair<int, int>> Lit() const
    {
        std::set<std::pair<int, int>> lit;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (pixels[size_t(y) * W + size_t(x)])
                    lit.insert({ x, y });
        return lit;
    }
};

using Pixels = std::set<std::pair<int, int>>;
}

TEST(BrushPreview, RectangleOutlines)
{
    Brush brush({ 2, 2 });
    struct Case
    {
        BrushPoint a, b;
        size_t lit;
    };
    for (Case c : { Case { { 10, 10 }, { 10, 10 }, 1 }, Case { { 10, 10 }, { 14, 11 }, 10 },
             Case { { 14, 13 }, { 10, 10 }, 14 }, Case { { 10, 10 }, { 10, 13 }, 4 } })
    {
        Preview p;
        brush.RenderRect(&p.ren, c.a, c.b);
        EXPECT_EQ(p.Lit().size(), c.lit) << c.b.x << "," << c.b.y;
    }
}

TEST(BrushPreview, LineFillCrossAndOutline)
{
    Brush brush({ 1, 1 });
    Preview line;
    brush.RenderLine(&line.ren, { 0, 0 }, { 10, 5 });
    EXPECT_EQ(line.Lit().size(), 11u);

    Preview fill;
    brush.RenderFill(&fill.ren, { 50, 50 });
    Pixels cross;
    for (int k = 1; k <= 5; ++k)
        for (auto p : { std::make_pair(50 - k, 50), { 50 + k, 50 }, { 50, 50 - k }, { 50, 50 + k } })
            cross.insert(p);
    EXPECT_EQ(fill.Lit(), cross);

    // The outline of a 3 x 3 rectangle is its 8 border pixels, centred on the point.
    Preview point;
    brush.RenderPoint(&point.ren, { 20, 20 });
    Pixels ring { { 19, 19 }, { 20, 19 }, { 21, 19 }, { 19, 20 }, { 21, 20 }, { 19, 21 }, { 20, 21 }, { 21, 21 } };
    EXPECT_EQ(point.Lit(), ring);

    // Off the field the preview is cut, never written outside the picture.
    EllipseBrush big({ 40, 40 });
    Preview edge;
    big.RenderPoint(&edge.ren, { 600, 380 });
    for (auto [x, y] : edge.Lit())
    {
        EXPECT_LT(x, 612);
        EXPECT_LT(y, 384);
    }
}

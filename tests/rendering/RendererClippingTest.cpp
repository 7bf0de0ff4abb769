/*
 * Draws each kind of shape through a bare Renderer whose picture lies inside a larger buffer, then
 * reads that buffer back for stray writes. Words on both sides of the picture hold a known value,
 * so a write past either end shows there, while a shape that wraps to the opposite side shows as a
 * lit pixel far from where it was drawn. A second part passes coordinates and sizes near the
 * limits of int and checks only the guard words.
 */
#include "core/ImageBuffer.h"
#include "graphics/Graphics.h"
#include "rendering/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace
{
constexpr int W = Graphics::Width;
constexpr int H = Graphics::Height;
}

// Every shape crossing each edge (and far beyond it) writes nothing outside the picture and nothing
// that wraps into the opposite side: drawn into a picture with guard words on both sides.
TEST(Graphics, EveryShapeIsClippedAtEveryEdge)
{
    constexpr size_t guard = 4 * W;
    std::vector<uint32_t> memory(W * H + 2 * guard, 0xDEADBEEF);
    Renderer ren;
    ren.Pixels = memory.data() + guard;
    // The order matters: the first fill covers the picture too, so the zeros must come after it or
    // the distance check would find guard words everywhere.
    auto reset = [&] {
        std::fill(memory.begin(), memory.end(), 0xDEADBEEF);
        std::fill(ren.Pixels, ren.Pixels + W * H, 0u);
    };
    unsigned char mask[40 * 40];
    std::fill(std::begin(mask), std::end(mask), 1);
    ImageBuffer image(40, 40);
    std::fill(image.pixels.get(), image.pixels.get() + 1600, 0xFFFFFFu);
    const String text("Clipped text\nover two lines");

    using Shape = std::function<void(int x, int y)>;
    // Each shape reaches 30 pixels or so from its point, which leaves room within the 60 allowed
    // below.
    const std::pair<const char *, Shape> shapes[] = {
        { "pixel", [&](int x, int y) { ren.DrawPixel(x, y, 255, 255, 255, 255); } },
        { "line", [&](int x, int y) { ren.DrawLine(x - 30, y - 20, x + 30, y + 20, 255, 255, 255, 255); } },
        { "rect", [&](int x, int y) { ren.DrawRect(x - 20, y - 20, 40, 40, 255, 255, 255, 255); } },
        { "fill", [&](int x, int y) { ren.FillRect(x - 20, y - 20, 40, 40, 255, 255, 255, 128); } },
        { "circle", [&](int x, int y) { ren.DrawCircle(x, y, 30, 20, 255, 255, 255, 255); } },
        { "disc", [&](int x, int y) { ren.FillCircle(x, y, 30, 20, 255, 255, 255, 255); } },
        { "clear", [&](int x, int y) { ren.ClearRect(x - 20, y - 20, 40, 40); } },
        { "image", [&](int x, int y) { ren.DrawImage(&image, x - 20, y - 20, 128); } },
        { "xor line", [&](int x, int y) { ren.XorLine(x - 30, y - 20, x + 30, y + 20); } },
        { "xor rect", [&](int x, int y) { ren.XorRect(x - 20, y - 20, 40, 40); } },
        { "xor image", [&](int x, int y) { ren.XorImage(mask, x - 20, y - 20, 40, 40); } },
        { "text", [&](int x, int y) { ren.DrawText(x - 20, y - 10, text, 255, 255, 255, 255); } },
        { "char", [&](int x, int y) { ren.AddChar(x - 3, y - 5, U'W', 255, 255, 255, 255); } },
    };
    // Edges, corners and points far outside. Even 2000000000 plus the largest offset above still
    // fits in an int, so the lambdas themselves do not overflow.
    const std::pair<int, int> places[] = { { 0, 200 }, { W - 1, 200 }, { 300, 0 }, { 300, H - 1 }, { 0, 0 },
        { W - 1, H - 1 }, { -1000000, 200 }, { 300, 2000000000 }, { 611, 383 } };
    for (const auto &[name, draw] : shapes)
        for (auto [x, y] : places)
        {
            reset();
            draw(x, y);
            for (size_t k = 0; k < guard; ++k)
            {
                ASSERT_EQ(memory[k], 0xDEADBEEF) << name << " at " << x << "," << y;
                ASSERT_EQ(memory[guard + W * H + k], 0xDEADBEEF) << name << " at " << x << "," << y;
            }
            // Nothing far from the point was touched (no wrap into the next or previous row).
            for (int py = 0; py < H; ++py)
                for (int px = 0; px < W; ++px)
                {
                    // Distance is taken from the nearest pixel inside the picture. For x =
                    // -1000000 that is column 0, so columns from 61 on must stay zero; for x = W -
                    // 1, a run wrapping into column 0 is W - 1 away and is caught.
                    bool far = std::abs(px - std::clamp(x, 0, W - 1)) > 60 || std::abs(py - std::clamp(y, 0, H - 1)) > 60;
                    if (far)
                    {
                        ASSERT_EQ(ren.Pixels[py * W + px], 0u)
                            << name << " at " << x << "," << y << " wrote " << px << "," << py;
                    }
                }
        }

    // Sizes no caller passes draw only what is inside, quickly.
    reset();
    ren.DrawCircle(300, 200, 2000000000, 2000000000, 255, 255, 255, 255);
    ren.FillCircle(300, 200, 2000000000, 1000, 255, 255, 255, 255);
    ren.FillRect(-2147483647, -2147483647, 2147483647, 2147483647, 255, 255, 255, 255);
    ren.DrawRect(-5, -5, 2147483647, 2147483647, 255, 255, 255, 255);
    ren.XorRect(-2147483647, -2147483647, 2147483647, 2147483647);
    // The ends are 4294967294 apart on each axis, more than a 32-bit int can hold.
    ren.DrawLine(-2147483647, -2147483647, 2147483647, 2147483647, 255, 255, 255, 255);
    const String lines("one\ntwo\nthree");
    // Starting 3 short of the largest int, the pen passes the limit within the text.
    ren.DrawText(2147483647 - 3, 2147483647 - 5, lines, 255, 255, 255, 255);
    ren.DrawTextOutlined(-2147483647 - 1, -2147483647 - 1, lines, 255, 255, 255, 255);
    // The returned position stays at the largest int instead of wrapping to a negative one.
    EXPECT_EQ(ren.DrawChar(2147483647, 10, U'W', 255, 255, 255, 255), 2147483647);
    for (size_t k = 0; k < guard; ++k)
        ASSERT_EQ(memory[k], 0xDEADBEEF);
}

#include "support/sim/TestBrush.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

TestBrush::TestBrush(BrushPoint radius_, Rule keep_)
    : radius{std::clamp(radius_.x, 0, MaxRadius), std::clamp(radius_.y, 0, MaxRadius)}, keep(keep_)
{
    GenerateBitmap();
}

void TestBrush::GenerateBitmap()
{
    const BrushPoint size = GetSize();
    mask.assign(size_t(size.x) * size_t(size.y), 0);
    for (int j = 0; j < size.y; j++)
        for (int i = 0; i < size.x; i++)
            if (!keep || keep(i - radius.x, j - radius.y, radius))
                mask[size_t(i) + size_t(j) * size_t(size.x)] = 255;
}

bool TestBrush::Ellipse(int dx, int dy, BrushPoint r)
{
    // Multiplied out, in integers: a radius of 0 is a line, and the products of the largest radii fit.
    const int64_t rx = r.x, ry = r.y, x = dx, y = dy;
    return (y * rx) * (y * rx) + (x * ry) * (x * ry) <= (rx * ry) * (rx * ry);
}

bool TestBrush::Triangle(int dx, int dy, BrushPoint r)
{
    // The distances to the two slanted sides and the base, each scaled to integers, add up to at most
    // the triangle's own inside it.
    const int64_t rx = r.x, ry = r.y, x = dx, y = dy;
    const int64_t sum = std::llabs((rx - 2 * x) * ry + rx * y) + std::llabs((rx + 2 * x) * ry + rx * y) +
                        std::llabs(2 * rx * (y - ry));
    return sum <= 4 * rx * ry;
}

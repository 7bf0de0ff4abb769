#include "game/brushes/TriangleBrush.h"
#include <cstdint>
#include <cstdlib>

TriangleBrush::TriangleBrush(BrushPoint radius_)
{
    SetRadius(radius_);
}

void TriangleBrush::GenerateBitmap()
{
    auto shape = NewBitmap();
    const int64_t rx = radius.x, ry = radius.y;
    for (int j = 0; j < size.y; j++)
    {
        for (int i = 0; i < size.x; i++)
        {
            int64_t dx = i - rx, dy = j - ry;
            // The sum of the distances to the two slanted sides and the base, each scaled to integers.
            int64_t sum = std::llabs((rx - 2 * dx) * ry + rx * dy) + std::llabs((rx + 2 * dx) * ry + rx * dy) +
                          std::llabs(2 * rx * (dy - ry));
            shape[i + j * size.x] = sum <= 4 * rx * ry ? 255 : 0;
        }
    }
    bitmap = std::move(shape);
}

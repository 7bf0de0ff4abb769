#include "game/brushes/EllipseBrush.h"

EllipseBrush::EllipseBrush(BrushPoint radius_)
{
    SetRadius(radius_);
}

void EllipseBrush::GenerateBitmap()
{
    auto shape = NewBitmap();
    const double rx = radius.x, ry = radius.y;
    for (int j = 0; j < size.y; j++)
    {
        for (int i = 0; i < size.x; i++)
        {
            double dx = i - radius.x, dy = j - radius.y;
            // Multiplied out rather than divided, so that a radius of 0 is a line and not a division by 0.
            double lhs = (dy * rx) * (dy * rx) + (dx * ry) * (dx * ry);
            shape[i + j * size.x] = lhs <= (rx * ry) * (rx * ry) ? 255 : 0;
        }
    }
    bitmap = std::move(shape);
}

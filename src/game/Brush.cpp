/*
 * Builds a rectangular brush as two byte masks, the filled shape and the outline taken from it.
 * SetRadius sets radius, size and masks in that order, because both masks are laid out row by row
 * from the current size.
 */
#include "game/Brush.h"
#include <algorithm>
#include <cstring>

namespace
{
int ClampRadius(int r)
{
    return std::clamp(r, 0, Brush::MaxRadius);
}
}

Brush::Brush() : size{1, 1}, radius{0, 0}
{
}

Brush::Brush(BrushPoint radius_) : Brush()
{
    SetRadius(radius_);
}

Brush::~Brush() = default;

void Brush::SetRadius(BrushPoint radius_)
{
    radius = {ClampRadius(radius_.x), ClampRadius(radius_.y)};
    // The centre cell adds one: radius 4 by 2 gives 9 by 5 cells.
    size = {2 * radius.x + 1, 2 * radius.y + 1};
    GenerateBitmap();
    if (bitmap)
        UpdateOutline();
}

std::unique_ptr<unsigned char[]> Brush::NewBitmap() const
{
    return std::make_unique<unsigned char[]>(size_t(size.x) * size_t(size.y));
}

void Brush::GenerateBitmap()
{
    auto shape = NewBitmap();
    std::memset(shape.get(), 255, size_t(size.x) * size_t(size.y));
    bitmap = std::move(shape);
}

void Brush::UpdateOutline()
{
    if (!bitmap)
        GenerateBitmap();
    if (!bitmap)
        return;
    const int w = size.x, h = size.y;
    auto set = [this, w](int i, int j) { return bitmap[i + j * w] != 0; };
    auto edge = NewBitmap();
    for (int j = 0; j < h; j++)
    {
        for (int i = 0; i < w; i++)
        {
            if (!set(i, j))
                continue;
            bool onBorder = i == 0 || j == 0 || i == w - 1 || j == h - 1;
            // The border test comes first and short-circuits, so no neighbour outside the array is
            // read. In a full 3 by 3 shape only the centre stays clear.
            if (onBorder || !set(i - 1, j) || !set(i + 1, j) || !set(i, j - 1) || !set(i, j + 1))
                edge[i + j * w] = 255;
        }
    }
    outline = std::move(edge);
}

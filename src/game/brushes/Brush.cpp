/*
 * Builds the solid rectangle, derives the outline of whatever shape the bitmap holds, and draws
 * the previews by XOR. SetRadius drives the rebuild: it fixes radius and size first, because
 * GenerateBitmap reads them, and then takes the outline from the new bitmap. A second XOR would
 * restore a pixel, so the rectangle preview is split into lines that do not overlap.
 */
#include "game/brushes/Brush.h"
#include "rendering/Renderer.h"
#include <algorithm>
#include <cstdlib>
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
    // During this constructor the virtual call reaches Brush::GenerateBitmap, the rectangle, even
    // for a derived object.
    SetRadius(radius_);
}

Brush::~Brush() = default;

void Brush::SetRadius(BrushPoint radius_)
{
    radius = {ClampRadius(radius_.x), ClampRadius(radius_.y)};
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
            // Tested first, because set must not be asked about neighbours outside the array. A
            // full 3 x 3 shape gets 8 edge pixels and an empty centre.
            bool onBorder = i == 0 || j == 0 || i == w - 1 || j == h - 1;
            if (onBorder || !set(i - 1, j) || !set(i + 1, j) || !set(i, j - 1) || !set(i, j + 1))
                edge[i + j * w] = 255;
        }
    }
    outline = std::move(edge);
}

void Brush::RenderRect(Renderer *ren, BrushPoint corner1, BrushPoint corner2)
{
    int x = std::min(corner1.x, corner2.x), y = std::min(corner1.y, corner2.y);
    int w = std::abs(corner2.x - corner1.x), h = std::abs(corner2.y - corner1.y);
    ren->XorLine(x, y, x + w, y);
    if (h == 0)
        return;
    ren->XorLine(x, y + h, x + w, y + h);
    if (h == 1)
        return;
    // The sides leave out the corner rows: with y 10 and h 3 they cover rows 11 and 12, as 10 and
    // 13 are drawn already.
    ren->XorLine(x + w, y + 1, x + w, y + h - 1);
    // Without width both sides are the same column, which a second XOR would erase.
    if (w != 0)
        ren->XorLine(x, y + 1, x, y + h - 1);
}

void Brush::RenderLine(Renderer *ren, BrushPoint start, BrushPoint end)
{
    ren->XorLine(start.x, start.y, end.x, end.y);
}

void Brush::RenderPoint(Renderer *ren, BrushPoint point)
{
    if (!outline)
        UpdateOutline();
    if (!outline)
        return;
    ren->XorImage(outline.get(), point.x - radius.x, point.y - radius.y, size.x, size.y);
}

void Brush::RenderFill(Renderer *ren, BrushPoint point)
{
    int x = point.x, y = point.y;
    // The four arms stop one pixel short of the point, which stays uncovered.
    ren->XorLine(x - 5, y, x - 1, y);
    ren->XorLine(x + 5, y, x + 1, y);
    ren->XorLine(x, y - 5, x, y - 1);
    ren->XorLine(x, y + 5, x, y + 1);
}

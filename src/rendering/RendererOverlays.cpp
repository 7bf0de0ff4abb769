// What the renderer draws over the field: the signs (the last step of a frame) and the magnified zoom
// window its owners call for after a frame. A sign's box lives here because it measures with the font.
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Pixel.h"
#include "rendering/Renderer.h"
#include "rendering/SignBox.h"
#include "records/Sign.h"
#include "sim/SignText.h"
#include "sim/Simulation.h"

#include <algorithm>
#include <cstdint>

void ScreenBox(const Sign &sign, const String &shown, int *x0, int *y0, int *w, int *h)
{
    const int x = sign.x, y = sign.y;
    *w = Graphics::TextWidth(shown) + 5;
    *h = 15;
    // Scripts may place a sign anywhere an int reaches; the box is held at the ends of that range.
    switch (sign.justification)
    {
    case Sign::Left: *x0 = x; break;
    case Sign::Right: *x0 = font::Advance(x, -int64_t(*w)); break;
    default: *x0 = font::Advance(x, -int64_t(*w / 2)); break;
    }
    *y0 = y > 18 ? y - 18 : font::Advance(y, 4);
}

void Renderer::DrawSigns()
{
    if (!Sim || !Pixels)
        return;
    for (const Sign &sign : Sim->signs)
    {
        // A text ends at its first code point 0: a save that moved a sign off the field hides it that way.
        if (!font::TextLength(sign.text))
            continue;
        String shown = DisplayText(sign, *Sim);
        char32_t kind = 0;
        Sign::ParseLinkSyntax(sign.text, &kind);
        int x0, y0, w, h;
        ScreenBox(sign, shown, &x0, &y0, &w, &h);
        ClearRect(x0, y0, w + 1, h);
        DrawRect(x0, y0, w + 1, h, 192, 192, 192, 255);
        int tx = font::Advance(x0, 3), ty = font::Advance(y0, 3);
        if (!kind)
            DrawText(tx, ty, shown, 255, 255, 255, 255);
        else if (kind == U'b')
            DrawText(tx, ty, shown, 211, 211, 40, 255);
        else
            DrawText(tx, ty, shown, 0, 191, 255, 255);

        if (sign.justification == Sign::None)
            continue;
        int64_t dx = 1 - int64_t(sign.justification), dy = sign.y < 19 ? 1 : -1;
        for (int64_t k = 0; k < 4; ++k)
        {
            int64_t px = sign.x + k * dx, py = sign.y + k * dy;
            if (px >= 0 && px < Width && py >= 0 && py < Height)
                Pixels[size_t(py) * Width + size_t(px)] = 0xC0C0C0;
        }
    }
}

namespace
{
// Positions and sizes of the zoom window come from the game screen and scripts; kept within a range
// where the sums below cannot overflow, far beyond anything on the surface.
int Tame(int64_t v)
{
    return int(std::clamp<int64_t>(v, -(int64_t(1) << 24), int64_t(1) << 24));
}
}

void Renderer::DrawZoomWindow()
{
    if (!ZoomEnabled || !Pixels)
        return;
    int64_t size = ZoomSourceSize, factor = ZoomFactor;
    int64_t sx = ZoomSourceX, sy = ZoomSourceY;
    int wx = Tame(ZoomWindowX), wy = Tame(ZoomWindowY);
    int s = Tame(size * factor);

    FillRect(wx, wy, s, s, 0, 0, 0, 255);
    DrawRect(wx - 2, wy - 2, s + 3, s + 3, 192, 192, 192, 255);
    DrawRect(wx - 1, wy - 1, s + 1, s + 1, 0, 0, 0, 255);

    // Only source pixels inside the field are read, and only those whose block can reach the surface.
    if (factor > 1 && size > 0)
    {
        int64_t i0 = std::max<int64_t>({ 0, -sy, (-int64_t(wy)) / factor - 1 });
        int64_t i1 = std::min<int64_t>({ size, FieldHeight - sy, (Height - int64_t(wy)) / factor + 1 });
        int64_t j0 = std::max<int64_t>({ 0, -sx, (-int64_t(wx)) / factor - 1 });
        int64_t j1 = std::min<int64_t>({ size, FieldWidth - sx, (Width - int64_t(wx)) / factor + 1 });
        int block = Tame(factor - 1);
        for (int64_t i = i0; i < i1; ++i)
            for (int64_t j = j0; j < j1; ++j)
            {
                uint32_t p = Pixels[size_t(sy + i) * Width + size_t(sx + j)];
                FillRect(Tame(wx + j * factor), Tame(wy + i * factor), block, block, PixelR(p), PixelG(p), PixelB(p),
                    255);
            }
    }

    // The outline of the source square on the field, after the magnification so it stays out of it.
    auto contrast = [&](int64_t px, int64_t py) {
        if (px >= 0 && px < FieldWidth && py >= 0 && py < FieldHeight)
        {
            uint32_t &p = Pixels[size_t(py) * Width + size_t(px)];
            p = ContrastPixel(p);
        }
    };
    int64_t xFrom = std::max<int64_t>(sx - 1, 0), xTo = std::min<int64_t>(sx + size, FieldWidth - 1);
    for (int64_t x = xFrom; x <= xTo; ++x)
    {
        contrast(x, sy - 1);
        contrast(x, sy + size);
    }
    int64_t yFrom = std::max<int64_t>(sy, 0), yTo = std::min<int64_t>(sy + size - 1, FieldHeight - 1);
    for (int64_t y = yFrom; y <= yTo; ++y)
    {
        contrast(sx - 1, y);
        contrast(sx + size, y);
    }
}

#pragma once
// The member definitions of Raster, for the one file per owner that instantiates it: graphics/Raster.cpp
// for the window surface, rendering/RendererRaster.cpp for the renderer. The helpers have internal
// linkage, so each instantiation carries its own copy and the graphics library knows no owner above it.
#include "graphics/Raster.h"

#include "core/ImageBuffer.h"
#include "core/String.h"
#include "graphics/Font.h"
#include "graphics/Pixel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace
{
constexpr int W = 629;
constexpr int H = 424;

inline uint32_t &At(uint32_t *picture, int x, int y)
{
    return picture[size_t(y) * W + size_t(x)];
}

// The half-open range [lo, hi) of offsets k in [0, count) for which start + k lies in [0, limit).
struct Span
{
    int64_t lo;
    int64_t hi;
    bool Empty() const { return lo >= hi; }
};

Span Visible(int64_t start, int64_t count, int64_t limit)
{
    return { std::max<int64_t>(0, -start), std::min<int64_t>(count, limit - start) };
}

// The line walk shared by the blended and the contrast lines: along the major axis (y when the line is
// steep, dy > dx strictly), the minor coordinate stepping when a float error term reaches 0.5. The walk
// is cut to the part of the major axis inside the picture first; the state at the first visible step is
// reached by replaying the error term (or, for a start far outside, by its closed form), so a visible
// part draws the same pixels as the whole line would.
template<class Plot>
void WalkLine(int x1, int y1, int x2, int y2, int maxX, int maxY, Plot plot)
{
    int64_t dx = std::abs(int64_t(x2) - x1), dy = std::abs(int64_t(y2) - y1);
    bool steep = dy > dx;
    int64_t a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;
    int64_t a2 = steep ? y2 : x2, b2 = steep ? x2 : y2;
    if (a1 > a2)
    {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    float slope = a2 == a1 ? 0.0f : float(std::abs(b2 - b1)) / float(a2 - a1);
    int64_t step = b2 > b1 ? 1 : -1;
    int64_t limitA = steep ? maxY : maxX, limitB = steep ? maxX : maxY;

    int64_t lo = std::max<int64_t>(a1, 0), hi = std::min<int64_t>(a2, limitA);
    if (lo > hi)
        return;
    float error = 0.0f;
    int64_t b = b1;
    int64_t skip = lo - a1;
    if (skip <= 65536)
    {
        for (int64_t k = 0; k < skip; ++k)
        {
            error += slope;
            if (error >= 0.5f)
            {
                b += step;
                error -= 1.0f;
            }
        }
    }
    else
    {
        double exact = double(skip) * double(slope);
        double advanced = std::floor(exact + 0.5);
        b += step * int64_t(advanced);
        error = float(exact - advanced);
    }
    for (int64_t a = lo; a <= hi; ++a)
    {
        if (b >= 0 && b <= limitB)
        {
            if (steep)
                plot(int(b), int(a));
            else
                plot(int(a), int(b));
        }
        else if ((step > 0) == (b > limitB))
            break; // moving away from the picture: nothing further can be inside
        error += slope;
        if (error >= 0.5f)
        {
            b += step;
            error -= 1.0f;
        }
    }
}

// The ellipse test of both circle primitives, in double: ((i - rx) ry)^2 + ((j - ry) rx)^2 <= (rx ry)^2.
struct Ellipse
{
    double rx, ry, t;
    Ellipse(int rx_, int ry_) : rx(rx_), ry(ry_), t((double(rx_) * ry_) * (double(rx_) * ry_)) {}
    bool Inside(int64_t i, int64_t j) const
    {
        double u = (double(i) - rx) * ry, v = (double(j) - ry) * rx;
        return u * u + v * v <= t;
    }
    // The largest j >= ry inside the ellipse in column i (0 <= i <= rx), found from the square root and
    // settled with the exact test, as a step-by-step search upwards from ry would find it.
    int64_t Reach(int64_t i) const
    {
        double u = (double(i) - rx) * ry;
        double room = t - u * u;
        int64_t j = int64_t(ry) + (room > 0 ? int64_t(std::sqrt(room) / std::fabs(rx)) : 0);
        while (j > int64_t(ry) && !Inside(i, j))
            --j;
        while (Inside(i, j + 1))
            ++j;
        return j;
    }
};

// Calls f(k) for every k in [lo, hi] for which start1 + k or start2 - k lies in [0, limit]; the two
// mirrored runs of a circle column or row, without visiting the offsets that show neither.
template<class F>
void ForMirrored(int64_t lo, int64_t hi, int64_t start1, int64_t start2, int64_t limit, F f)
{
    int64_t aLo = std::max(lo, -start1), aHi = std::min(hi, limit - start1);
    int64_t bLo = std::max(lo, start2 - limit), bHi = std::min(hi, start2);
    for (int64_t k = aLo; k <= aHi; ++k)
        f(k);
    for (int64_t k = bLo; k <= bHi; ++k)
        if (k < aLo || k > aHi)
            f(k);
}

// Calls f(v) for v = start, start + 2, ..., up to end, limited to 0..limit.
template<class F>
void EverySecond(int64_t start, int64_t end, int64_t limit, F f)
{
    if (start < 0)
        start += (-start + 1) / 2 * 2;
    end = std::min(end, limit);
    for (int64_t v = start; v <= end; v += 2)
        f(int(v));
}

int64_t Even(int64_t n)
{
    return n & ~int64_t(1);
}

// BlendPixel over a run of pixels with the source terms computed once.
void BlendSpan(uint32_t *line, int64_t n, int r, int g, int b, int a)
{
    if (a == 255)
    {
        std::fill(line, line + n, PixelRGB(r, g, b));
        return;
    }
    uint32_t sr = uint32_t(r * a), sg = uint32_t(g * a), sb = uint32_t(b * a), keep = uint32_t(255 - a);
    auto blend = [=](uint32_t o) {
        uint32_t nr = (sr + ((o >> 16) & 0xFF) * keep) >> 8;
        uint32_t ng = (sg + ((o >> 8) & 0xFF) * keep) >> 8;
        uint32_t nb = (sb + (o & 0xFF) * keep) >> 8;
        return nr << 16 | ng << 8 | nb;
    };
    int64_t i = 0;
    // Runs of a fixed length let the compiler turn the blend into vector operations.
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 8; ++k)
            line[i + k] = blend(line[i + k]);
    for (; i < n; ++i)
        line[i] = blend(line[i]);
}

// Blends (or adds) a glyph's cell with its level alphas, the four per-level colour terms computed once.
template<bool additive>
int PutGlyph(uint32_t *picture, int x, int y, char32_t c, int r, int g, int b, int a)
{
    const unsigned char *glyph = font::Glyph(c);
    int w = glyph[0];
    int64_t top = int64_t(y) - font::TopRows;
    int64_t c0 = std::max<int64_t>(0, -int64_t(x)), c1 = std::min<int64_t>(w, int64_t(W) - x);
    int64_t r0 = std::max<int64_t>(0, -top), r1 = std::min<int64_t>(font::CellRows, int64_t(H) - top);
    if (c0 >= c1 || r0 >= r1)
        return font::Advance(x, w);
    uint32_t sr[4], sg[4], sb[4], keep[4], solid[4];
    bool exact[4];
    for (int level = 0; level < 4; ++level)
    {
        int l = font::LevelAlpha(a, level);
        sr[level] = uint32_t(r * l);
        sg[level] = uint32_t(g * l);
        sb[level] = uint32_t(b * l);
        keep[level] = additive ? 255u : uint32_t(255 - l);
        exact[level] = !additive && l == 255;
        solid[level] = PixelRGB(r, g, b);
    }
    for (int64_t row = r0; row < r1; ++row)
    {
        // Columns from c0 on lie inside the picture, so x + col is never negative.
        uint32_t *line = picture + size_t(top + row) * W;
        int index = int(row * w + c0);
        for (int64_t col = c0; col < c1; ++col, ++index)
        {
            int level = font::Level(glyph, index);
            uint32_t &p = line[size_t(x + col)];
            uint32_t o = p;
            uint32_t nr = sr[level] + ((o >> 16) & 0xFF) * keep[level];
            uint32_t ng = sg[level] + ((o >> 8) & 0xFF) * keep[level];
            uint32_t nb = sb[level] + (o & 0xFF) * keep[level];
            if (additive)
            {
                nr = nr > 0xFFFF ? 0xFF00 : nr;
                ng = ng > 0xFFFF ? 0xFF00 : ng;
                nb = nb > 0xFFFF ? 0xFF00 : nb;
            }
            uint32_t blended = (nr >> 8) << 16 | (ng >> 8) << 8 | (nb >> 8);
            // Selected rather than branched on: levels change from pixel to pixel.
            p = exact[level] ? solid[level] : blended;
        }
    }
    return font::Advance(x, w);
}
}

template<class Owner>
void Raster<Owner>::DrawPixel(int x, int y, int r, int g, int b, int a)
{
    uint32_t *picture = Picture();
    if (picture && unsigned(x) < unsigned(W) && unsigned(y) < unsigned(H))
        At(picture, x, y) = BlendPixel(At(picture, x, y), r, g, b, a);
}

template<class Owner>
void Raster<Owner>::DrawPixelAdditive(int x, int y, int r, int g, int b, int a)
{
    uint32_t *picture = Picture();
    if (picture && unsigned(x) < unsigned(W) && unsigned(y) < unsigned(H))
        At(picture, x, y) = AddPixel(At(picture, x, y), r, g, b, a);
}

template<class Owner>
void Raster<Owner>::DrawLine(int x1, int y1, int x2, int y2, int r, int g, int b, int a)
{
    uint32_t *picture = Picture();
    if (!picture)
        return;
    WalkLine(x1, y1, x2, y2, W - 1, H - 1,
        [&](int x, int y) { At(picture, x, y) = BlendPixel(At(picture, x, y), r, g, b, a); });
}

template<class Owner>
void Raster<Owner>::DrawRect(int x, int y, int w, int h, int r, int g, int b, int a)
{
    uint32_t *picture = Picture();
    if (!picture)
        return;
    auto row = [&](int64_t py) {
        if (py < 0 || py >= H)
            return;
        Span s = Visible(x, w, W);
        for (int64_t i = s.lo; i < s.hi; ++i)
            At(picture, int(x + i), int(py)) = BlendPixel(At(picture, int(x + i), int(py)), r, g, b, a);
    };
    auto column = [&](int64_t px) {
        if (px < 0 || px >= W)
            return;
        Span s = Visible(int64_t(y) + 1, int64_t(h) - 2, H);
        for (int64_t j = s.lo; j < s.hi; ++j)
            At(picture, int(px), int(y + 1 + j)) = BlendPixel(At(picture, int(px), int(y + 1 + j)), r, g, b, a);
    };
    if (w >= 1)
    {
        row(y);
        row(int64_t(y) + h - 1);
    }
    if (h >= 3)
    {
        column(x);
        column(int64_t(x) + w - 1);
    }
}

template<class Owner>
void Raster<Owner>::FillRect(int x, int y, int w, int h, int r, int g, int b, int a)
{
    uint32_t *picture = Picture();
    if (!picture)
        return;
    Span cols = Visible(x, w, W), rows = Visible(y, h, H);
    if (cols.Empty() || rows.Empty())
        return;
    for (int64_t j = rows.lo; j < rows.hi; ++j)
    {
        BlendSpan(&At(picture, int(x + cols.lo), int(y + j)), cols.hi - cols.lo, r, g, b, a);
    }
}

template<class Owner>
void Raster<Owner>::DrawCircle(int x, int y, int rx, int ry, int r, int g, int b, int a)
{
    uint32_t *picture = Picture();
    if (!picture || rx < 0)
        return;
    auto plot = [&](int64_t px, int64_t py) {
        if (px >= 0 && px < W && py >= 0 && py < H)
            At(picture, int(px), int(py)) = BlendPixel(At(picture, int(px), int(py)), r, g, b, a);
    };
    if (rx == 0)
    {
        if (ry < 0)
            return;
        Span s = Visible(int64_t(y) - ry, 2 * int64_t(ry) + 1, H);
        for (int64_t j = s.lo; j < s.hi; ++j)
            plot(x, y - int64_t(ry) + j);
        return;
    }
    // Column i holds the vertical run from the previous column's reach to its own, mirrored into the four
    // quadrants without plotting the centre row or column twice.
    Ellipse e(rx, ry);
    int64_t left = int64_t(x) - rx, right = int64_t(x) + rx, top = int64_t(y) - ry, bottom = int64_t(y) + ry;
    ForMirrored(0, rx, left, right, W - 1, [&](int64_t i) {
        int64_t j0 = i == 0 ? ry : e.Reach(i - 1);
        int64_t j1 = e.Inside(i, j0) ? e.Reach(i) : j0;
        ForMirrored(j0, j1, top, bottom, H - 1, [&](int64_t j) {
            plot(left + i, top + j);
            if (i != rx)
                plot(right - i, top + j);
            if (j != ry)
            {
                plot(left + i, bottom - j);
                if (i != rx)
                    plot(right - i, bottom - j);
            }
        });
    });
}

template<class Owner>
void Raster<Owner>::FillCircle(int x, int y, int rx, int ry, int r, int g, int b, int a)
{
    uint32_t *picture = Picture();
    if (!picture || rx < 0)
        return;
    auto column = [&](int64_t px, int64_t halfHeight) {
        if (px < 0 || px >= W)
            return;
        Span s = Visible(int64_t(y) - halfHeight, 2 * halfHeight + 1, H);
        for (int64_t j = s.lo; j < s.hi; ++j)
        {
            uint32_t &p = At(picture, int(px), int(y - halfHeight + j));
            p = BlendPixel(p, r, g, b, a);
        }
    };
    if (rx == 0)
    {
        if (ry >= 0)
            column(x, ry);
        return;
    }
    Ellipse e(rx, ry);
    int64_t left = int64_t(x) - rx, right = int64_t(x) + rx;
    ForMirrored(0, rx, left, right, W - 1, [&](int64_t i) {
        int64_t h = e.Reach(i) - ry;
        column(left + i, h);
        if (i != rx)
            column(right - i, h);
    });
}

template<class Owner>
void Raster<Owner>::ClearRect(int x, int y, int w, int h)
{
    uint32_t *picture = Picture();
    if (!picture)
        return;
    Span cols = Visible(int64_t(x) + 1, int64_t(w) - 1, W), rows = Visible(int64_t(y) + 1, int64_t(h) - 1, H);
    if (cols.Empty() || rows.Empty())
        return;
    for (int64_t j = rows.lo; j < rows.hi; ++j)
    {
        uint32_t *line = &At(picture, int(x + 1 + cols.lo), int(y + 1 + j));
        std::fill(line, line + (cols.hi - cols.lo), 0u);
    }
}

template<class Owner>
void Raster<Owner>::DrawImage(const ImageBuffer *image, int x, int y, int alpha)
{
    if (image)
        DrawImage(image->pixels.get(), x, y, image->width, image->height, alpha);
}

template<class Owner>
void Raster<Owner>::DrawImage(const uint32_t *pixels, int x, int y, int w, int h, int alpha)
{
    uint32_t *picture = Picture();
    if (!picture || !pixels || w <= 0 || h <= 0)
        return;
    // No clipping at the right edge: such an image is left out whole.
    if (int64_t(x) + w > W)
        return;
    Span cols = Visible(x, w, W), rows = Visible(y, h, H);
    if (cols.Empty() || rows.Empty())
        return;
    for (int64_t j = rows.lo; j < rows.hi; ++j)
    {
        const uint32_t *in = pixels + size_t(j) * size_t(w) + size_t(cols.lo);
        uint32_t *out = &At(picture, int(x + cols.lo), int(y + j));
        int64_t n = cols.hi - cols.lo;
        if (alpha >= 255)
            std::memcpy(out, in, size_t(n) * sizeof(uint32_t));
        else
            for (int64_t i = 0; i < n; ++i)
                out[i] = BlendPixel(out[i], PixelR(in[i]), PixelG(in[i]), PixelB(in[i]), alpha);
    }
}

template<class Owner>
void Raster<Owner>::XorLine(int x1, int y1, int x2, int y2)
{
    uint32_t *picture = Picture();
    if (!picture)
        return;
    WalkLine(x1, y1, x2, y2, FieldWidth - 1, FieldHeight - 1,
        [&](int x, int y) { At(picture, x, y) = ContrastPixel(At(picture, x, y)); });
}

template<class Owner>
void Raster<Owner>::XorRect(int x, int y, int w, int h)
{
    uint32_t *picture = Picture();
    if (!picture)
        return;
    auto contrast = [&](int64_t px, int64_t py) {
        if (px >= 0 && px < FieldWidth && py >= 0 && py < FieldHeight)
            At(picture, int(px), int(py)) = ContrastPixel(At(picture, int(px), int(py)));
    };
    auto row = [&](int64_t py, int64_t from, int64_t to) {
        if (py >= 0 && py < FieldHeight)
            EverySecond(from, to, FieldWidth - 1, [&](int px) { contrast(px, py); });
    };
    auto column = [&](int64_t px, int64_t from, int64_t to) {
        if (px >= 0 && px < FieldWidth)
            EverySecond(from, to, FieldHeight - 1, [&](int py) { contrast(px, py); });
    };
    int64_t X = x, Y = y, w64 = w, h64 = h;
    if (w >= 1)
        row(Y, X, X + Even(w64 - 1));
    if (h != 1)
    {
        int64_t s = (h & 1) ? 2 : 1;
        if (s < w64)
            row(Y + h64 - 1, X + s, X + s + Even(w64 - s - 1));
        if (h > 2)
            column(X, Y + 2, Y + 2 + Even(h64 - 3));
    }
    if (w != 1)
    {
        int64_t s = (w & 1) ? 2 : 1;
        if (s < h64 - 1)
            column(X + w64 - 1, Y + s, Y + s + Even(h64 - s - 2));
    }
}

template<class Owner>
void Raster<Owner>::XorImage(const unsigned char *mask, int x, int y, int w, int h)
{
    uint32_t *picture = Picture();
    if (!picture || !mask || w <= 0 || h <= 0)
        return;
    Span cols = Visible(x, w, FieldWidth), rows = Visible(y, h, FieldHeight);
    for (int64_t j = rows.lo; j < rows.hi; ++j)
        for (int64_t i = cols.lo; i < cols.hi; ++i)
            if (mask[size_t(j) * size_t(w) + size_t(i)])
            {
                uint32_t &p = At(picture, int(x + i), int(y + j));
                p = ContrastPixel(p);
            }
}

template<class Owner>
int Raster<Owner>::DrawChar(int x, int y, char32_t c, int r, int g, int b, int a)
{
    uint32_t *picture = Picture();
    if (!picture)
        return font::Advance(x, font::Width(c));
    return PutGlyph<false>(picture, x, y, c, r, g, b, a);
}

template<class Owner>
int Raster<Owner>::AddChar(int x, int y, char32_t c, int r, int g, int b, int a)
{
    uint32_t *picture = Picture();
    if (!picture)
        return font::Advance(x, font::Width(c));
    return PutGlyph<true>(picture, x, y, c, r, g, b, a);
}

template<class Owner>
int Raster<Owner>::DrawText(int x, int y, const String &text, int r, int g, int b, int a)
{
    // The text ends at its first code point 0; one that starts with it is empty.
    size_t n = font::TextLength(text);
    if (!n)
        return 0;
    int cx = x, cy = y;
    int savedR = r, savedG = g, savedB = b;
    bool inverted = false;
    for (size_t i = 0; i < n; ++i)
    {
        char32_t c = text[i];
        switch (c)
        {
        case 0x0A:
            cx = x;
            cy = font::Advance(cy, font::LineHeight);
            break;
        case 0x01:
            inverted = !inverted;
            r = 255 - r;
            g = 255 - g;
            b = 255 - b;
            break;
        case 0x0E:
            r = savedR;
            g = savedG;
            b = savedB;
            break;
        case 0x08:
            if (i + 1 >= n)
                return x;
            font::LetterColour(text[++i], r, g, b);
            if (inverted)
            {
                r = 255 - r;
                g = 255 - g;
                b = 255 - b;
            }
            break;
        case 0x0F:
            if (i + 3 >= n)
                return x;
            savedR = r;
            savedG = g;
            savedB = b;
            r = int(text[i + 1] & 0xFF);
            g = int(text[i + 2] & 0xFF);
            b = int(text[i + 3] & 0xFF);
            i += 3;
            break;
        default:
            cx = DrawChar(cx, cy, c, r, g, b, a);
            break;
        }
    }
    return x;
}

template<class Owner>
int Raster<Owner>::DrawTextOutlined(int x, int y, const String &text, int r, int g, int b, int a)
{
    int left = font::Advance(x, -1), right = font::Advance(x, 1), up = font::Advance(y, -1), down = font::Advance(y, 1);
    DrawText(left, up, text, 0, 0, 0, 120);
    DrawText(right, down, text, 0, 0, 0, 120);
    DrawText(left, down, text, 0, 0, 0, 120);
    DrawText(right, up, text, 0, 0, 0, 120);
    return DrawText(x, y, text, r, g, b, a);
}

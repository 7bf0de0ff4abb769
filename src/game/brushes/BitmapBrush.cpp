/*
 * Keeps a copy of the loaded shape, padded to an odd side, and builds the brush bitmap from it
 * whenever SetRadius asks. At the source size the copy is exact; at other sizes each pixel is
 * interpolated from up to four source pixels and cut back to 0 or 255.
 */
#include "game/brushes/BitmapBrush.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

BitmapBrush::BitmapBrush(const std::vector<unsigned char> &data, int side) : BitmapBrush(data.data(), data.size(), side)
{
}

BitmapBrush::BitmapBrush(const std::vector<char> &data, int side) :
    BitmapBrush(reinterpret_cast<const unsigned char *>(data.data()), data.size(), side)
{
}

BitmapBrush::BitmapBrush(const unsigned char *data, size_t length, int side) : sourceSize{0, 0}
{
    // The sign is tested first, as a negative side cast to size_t would become huge.
    if (side < 0 || length < size_t(side) * size_t(side))
        throw std::invalid_argument("Brush bitmap does not match its size");
    // A side of 4 becomes 5 and 0 becomes 1; make_unique zeroes the array, so the added row and
    // column stay empty.
    int odd = (side % 2) ? side : side + 1;
    sourceSize = {odd, odd};
    sourceBitmap = std::make_unique<unsigned char[]>(size_t(odd) * size_t(odd));
    for (int y = 0; y < side; y++)
    {
        for (int x = 0; x < side; x++)
        {
            unsigned char value = data[x + size_t(y) * side];
            if (value & 0x80)
                sourceBitmap[x + size_t(y) * odd] = value;
        }
    }
    int r = (odd - 1) / 2;
    // Needs the filled sourceBitmap, since it runs GenerateBitmap. A side of 5 gives radius 2 and
    // so size 5 again.
    SetRadius({r, r});
}

BitmapBrush::~BitmapBrush() = default;

void BitmapBrush::GenerateBitmap()
{
    if (!sourceBitmap)
        return;
    const int ox = sourceSize.x, oy = sourceSize.y;
    const int sx = size.x, sy = size.y;
    auto shape = NewBitmap();
    if (sx == ox && sy == oy)
    {
        std::memcpy(shape.get(), sourceBitmap.get(), size_t(ox) * size_t(oy));
        bitmap = std::move(shape);
        return;
    }
    auto source = [this, ox](int x, int y) { return float(sourceBitmap[x + size_t(y) * ox]); };
    const float scaleX = float(ox) / float(sx), scaleY = float(oy) / float(sy);
    for (int j = 0; j < sy; j++)
    {
        float fy = float(j) * scaleY;
        int y0 = std::min(int(std::floor(fy)), oy - 1);
        int y1 = std::min(int(std::floor(fy + 1.0f)), oy - 1);
        for (int i = 0; i < sx; i++)
        {
            // Scaling 3 pixels to 5 gives a step of 0.6: column 2 falls at 1.2 and takes 0.8 of
            // pixel 1 and 0.2 of pixel 2.
            float fx = float(i) * scaleX;
            int x0 = std::min(int(std::floor(fx)), ox - 1);
            int x1 = std::min(int(std::floor(fx + 1.0f)), ox - 1);
            float a = source(x0, y0), b = source(x0, y1);
            // In the last source column both neighbours coincide, and the division would be by 0.
            if (x1 != x0)
            {
                a = a + (source(x1, y0) - a) / float(x1 - x0) * (fx - float(x0));
                b = b + (source(x1, y1) - b) / float(x1 - x0) * (fx - float(x0));
            }
            float v = y1 == y0 ? a : a + (b - a) / float(y1 - y0) * (fy - float(y0));
            shape[i + size_t(j) * sx] = v > 128.0f ? 255 : 0;
        }
    }
    bitmap = std::move(shape);
}

#include "frontend/Frontend.h"

#include <array>
#include <cmath>

namespace
{
constexpr int Side = 48;

// A heap of sand on a dark tile with a few grains still falling onto it, drawn once.
std::array<unsigned char, Side * Side * 4> DrawIcon()
{
    std::array<unsigned char, Side * Side * 4> picture {};
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
        {
            unsigned char *p = &picture[(y * Side + x) * 4];
            // The tile: rounded corners of radius 6 are transparent.
            const int cx = x < 6 ? 6 - x : (x > Side - 7 ? x - (Side - 7) : 0);
            const int cy = y < 6 ? 6 - y : (y > Side - 7 ? y - (Side - 7) : 0);
            if (cx * cx + cy * cy > 36)
                continue;
            int r = 24, g = 28, b = 40;
            // The heap: a parabola from the floor, its grains speckled by a fixed hash of the position.
            const double top = 44 - 26 * (1 - std::pow((x - 23.5) / 20.0, 2));
            const unsigned hash = unsigned(x * 73856093u ^ y * 19349663u) % 7;
            const bool falling = (x == 22 || x == 25) && y > 6 && y < 14 && (y + x) % 3 == 0;
            if ((y >= top && y < 44 && x > 3 && x < 44) || falling)
            {
                r = 230 - int(hash) * 8;
                g = 196 - int(hash) * 8;
                b = 110 - int(hash) * 6;
            }
            p[0] = (unsigned char)r;
            p[1] = (unsigned char)g;
            p[2] = (unsigned char)b;
            p[3] = 255;
        }
    return picture;
}
}

const unsigned char *WindowIconPixels()
{
    static const std::array<unsigned char, Side * Side * 4> picture = DrawIcon();
    return picture.data();
}

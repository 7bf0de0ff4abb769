#pragma once
// The pixel arithmetic every drawing operation shares: words are 0x00RRGGBB, channels 0..255, alphas
// 0..255. Callers pass channel and alpha values inside 0..255; nothing here clamps them.
#include <cstdint>

inline uint32_t PixelRGB(int r, int g, int b)
{
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

inline int PixelR(uint32_t pixel) { return int((pixel >> 16) & 0xFF); }
inline int PixelG(uint32_t pixel) { return int((pixel >> 8) & 0xFF); }
inline int PixelB(uint32_t pixel) { return int(pixel & 0xFF); }

// (s * a + o * (255 - a)) >> 8 per channel; alpha 255 writes the colour unchanged. The weights sum to
// 255 while the shift divides by 256, so alpha 0 lowers every non-zero channel by one step: the glyph
// cells and translucent fills rely on that darkening.
inline uint32_t BlendPixel(uint32_t old, int r, int g, int b, int a)
{
    if (a == 255)
        return PixelRGB(r, g, b);
    int keep = 255 - a;
    return PixelRGB((r * a + PixelR(old) * keep) >> 8, (g * a + PixelG(old) * keep) >> 8,
        (b * a + PixelB(old) * keep) >> 8);
}

// min(255, (o * 255 + s * a) >> 8) per channel: the old value is weighted by 255 too, so adding with
// alpha 0 also lowers each non-zero channel by one step.
inline uint32_t AddPixel(uint32_t old, int r, int g, int b, int a)
{
    auto channel = [a](int o, int s) {
        int sum = o * 255 + s * a;
        return sum > 0xFFFF ? 255 : sum >> 8;
    };
    return PixelRGB(channel(PixelR(old), r), channel(PixelG(old), g), channel(PixelB(old), b));
}

// Light grey over dark pixels, dark grey over light ones, judged by 2R + 3G + B. Not an inversion:
// drawing the same outline twice does not restore the picture.
inline uint32_t ContrastPixel(uint32_t old)
{
    int v = 2 * PixelR(old) + 3 * PixelG(old) + PixelB(old);
    return v <= 511 ? 0xC0C0C0u : 0x404040u;
}

#include "core/ImageBuffer.h"
#include "core/ImageWriters.h"
#include "frontend/Frontend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace
{
// The 48 x 48 icon: transparent rounded corners, opaque inside; window_icon.png in the build tree
// (build/tests), enlarged 4 times, to be looked at.
TEST(WindowIcon, RoundedOpaqueTile)
{
    const unsigned char *icon = WindowIconPixels();
    auto alpha = [icon](int x, int y) { return icon[(y * 48 + x) * 4 + 3]; };
    for (int corner : { 0, 47 })
    {
        EXPECT_EQ(alpha(corner, corner), 0);
        EXPECT_EQ(alpha(corner, 47 - corner), 0);
    }
    EXPECT_EQ(alpha(24, 0), 255);
    EXPECT_EQ(alpha(0, 24), 255);
    EXPECT_EQ(alpha(24, 24), 255);

    std::vector<uint32_t> pixels(48 * 4 * 48 * 4);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 192; ++x)
        {
            const unsigned char *p = &icon[((y / 4) * 48 + x / 4) * 4];
            // Transparent pixels as a mid grey, so that the corners show.
            pixels[y * 192 + x] = p[3] ? uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2] : 0x808080u;
        }
    const ByteVector png = EncodePNG(ImageBuffer(pixels.data(), 192, 192));
    std::FILE *file = std::fopen(SABLIX_TEST_OUTPUT "/window_icon.png", "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(png.data(), 1, png.size(), file), png.size());
    std::fclose(file);
}
}

/*
 * Exercises the operations that derive one picture from another: resizing in place, nearest-pixel
 * scaling, shrinking by averaging, colour ramps and unpacking interleaved RGB data. Expected
 * pixels are small enough to work out by hand, and the cases concentrate on rounding, on sides of
 * zero or below and on sizes too large to allocate. Failure takes two forms, an exception or a
 * null result, and where a resize fails the old picture must survive.
 */
#include "core/ImageBuffer.h"

#include <bzlib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <random>
#include <vector>

namespace
{
std::vector<uint32_t> Pixels(const uint32_t *pixels, size_t count)
{
    return std::vector<uint32_t>(pixels, pixels + count);
}

ImageBuffer Filled(int width, int height, uint32_t colour)
{
    ImageBuffer image(width, height);
    for (int i = 0; i < width * height; ++i)
        image.pixels[i] = colour;
    return image;
}
}

// The picture is one flat colour, so both scaling methods must reproduce it exactly, and a single
// wrong pixel points at reading or blending outside the source.
TEST(ImageBufferResize, Sizes)
{
    struct Case
    {
        int width, height;
        bool resample, fixedRatio;
        int expectedWidth, expectedHeight;
    };
    // A side of -1 is derived from the other by the 200:100 ratio, so height 50 gives width 100.
    // With fixedRatio the sides are a box to fit into: 100 x 100 gives 100 x 50, and 400 x 100 is
    // limited by its height to 200 x 100.
    const Case cases[] = {
        { -1, -1, false, false, 200, 100 },
        { -1, -1, true, true, 200, 100 },
        { -1, 50, true, false, 100, 50 },
        { -1, 50, false, false, 100, 50 },
        { 50, -1, false, true, 50, 25 },
        { 100, 100, true, true, 100, 50 },
        { 100, 100, false, true, 100, 50 },
        { 100, 100, true, false, 100, 100 },
        { 400, 100, false, true, 200, 100 },
        { 3, 1000, false, false, 3, 1000 },
    };
    for (const Case &c : cases)
    {
        ImageBuffer image = Filled(200, 100, 0x336699);
        image.Resize(c.width, c.height, c.resample, c.fixedRatio);
        EXPECT_EQ(c.expectedWidth, image.width) << c.width << " x " << c.height;
        EXPECT_EQ(c.expectedHeight, image.height) << c.width << " x " << c.height;
        for (int i = 0; i < image.width * image.height; ++i)
            ASSERT_EQ(0x336699u, image.pixels[i]) << "pixel " << i << " of " << c.width << " x " << c.height;
    }

    ImageBuffer scaled = Filled(200, 100, 1);
    // This overload takes a factor for both sides: 200 and 100 times 0.25 give 50 and 25.
    scaled.Resize(0.25f, false);
    EXPECT_EQ(50, scaled.width);
    EXPECT_EQ(25, scaled.height);
}

TEST(ImageBufferResize, FailuresLeaveThePicture)
{
    ImageBuffer image = Filled(20, 10, 0xABCDEF);
    // Comparing the address as well as the size shows that the old array was kept and not replaced
    // by an equal one.
    uint32_t *before = image.pixels.get();
    // The resampler gives nothing for a side of 0; the picture stays as it was.
    image.Resize(0, 10, true, false);
    EXPECT_EQ(before, image.pixels.get());
    EXPECT_EQ(20, image.width);
    // Nearest scaling to a negative or impossible size throws before anything changes.
    EXPECT_THROW(image.Resize(-5, 10, false, false), std::bad_array_new_length);
    EXPECT_THROW(image.Resize(100000, 100000, false, false), std::bad_array_new_length);
    EXPECT_EQ(before, image.pixels.get());
    EXPECT_EQ(20, image.width);
    EXPECT_EQ(10, image.height);

    // Deriving a side from an empty picture's ratio must not turn infinity into a size.
    ImageBuffer flat(20, 0);
    // The ratio is 20 / 0, which is infinite, so the derived width has no valid value. Nearest
    // scaling throws, while the resampler leaves the picture as it is.
    EXPECT_THROW(flat.Resize(-1, 5, false, false), std::bad_array_new_length);
    flat.Resize(-1, 5, true, false);
    EXPECT_EQ(20, flat.width);
    EXPECT_EQ(0, flat.height);
}

TEST(ScaleImageNearest, PicksTheNearestSourcePixel)
{
    const uint32_t source[] = { 1, 2, 3, 4, 5, 6 }; // 3 x 2
    // A target column x reads source column x * 3 / 6, rounded down: 0, 0, 1, 1, 2, 2. Rows follow
    // the same rule, so each source pixel becomes a 2 x 2 block.
    std::unique_ptr<uint32_t[]> up = ScaleImageNearest(source, 3, 2, 6, 4);
    EXPECT_EQ(std::vector<uint32_t>({ 1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 4, 4, 5, 5, 6, 6 }),
        Pixels(up.get(), 24));
    std::unique_ptr<uint32_t[]> down = ScaleImageNearest(source, 3, 2, 2, 1);
    EXPECT_EQ(std::vector<uint32_t>({ 1, 2 }), Pixels(down.get(), 2)); // x 0 -> 0, x 1 -> 3 / 2 = 1
    // A target without pixels must return normally; dividing by the target width of 0 would crash
    // here.
    ScaleImageNearest(source, 3, 2, 0, 5);
    // With no source to read, the target is filled with black and the null pointer is not touched.
    std::unique_ptr<uint32_t[]> fromNothing = ScaleImageNearest(nullptr, 0, 0, 2, 2);
    EXPECT_EQ(std::vector<uint32_t>(4, 0), Pixels(fromNothing.get(), 4));
    // The product of -2 and -2 is a plausible 4, so the signs have to be checked separately.
    EXPECT_THROW(ScaleImageNearest(source, 3, 2, -2, -2), std::bad_array_new_length);
}

TEST(ShrinkImage, AveragesNonBlackPixels)
{
    const uint32_t source[] = {
        0xFFFFFF, 0x000000, 0x000010,
        0x000000, 0x000000, 0x000000,
        0x000011, 0x123456, 0x000000,
    };
    int width = 0, height = 0;
    // A side of 3 shrunk by 2 rounds up to 2, so the last column and row average partial blocks.
    // Bottom left, blue is (0x11 + 0x56) / 2 = 51.5, rounded up to 0x34; a block of nothing but
    // black stays black.
    std::unique_ptr<uint32_t[]> shrunk = ShrinkImage(source, 3, 3, width, height, 2);
    ASSERT_NE(nullptr, shrunk);
    EXPECT_EQ(2, width);
    EXPECT_EQ(2, height);
    // One white among blacks is white; 0x11 and 0x123456 average per channel, rounding half up.
    EXPECT_EQ(std::vector<uint32_t>({ 0xFFFFFF, 0x000010, 0x091A34, 0x000000 }), Pixels(shrunk.get(), 4));

    const uint32_t pair[] = { 0x000010, 0x000011, 0, 0 };
    shrunk = ShrinkImage(pair, 2, 2, width, height, 2);
    // (16 + 17) / 2 = 16.5 rounds up to 17, which is 0x11; the two black pixels do not count.
    EXPECT_EQ(std::vector<uint32_t>({ 0x000011 }), Pixels(shrunk.get(), 1));

    // A factor of 0 gives null, and the width left over from the previous call is reset to 0.
    EXPECT_EQ(nullptr, ShrinkImage(pair, 2, 2, width, height, 0));
    EXPECT_EQ(0, width);
}

TEST(MakeGradient, Ramps)
{
    uint32_t colours[] = { 0x000000, 0xFF0000 };
    float positions[] = { 0.0f, 1.0f };
    // Point i lies at i / 4, so the ramp stops short of 1.0 and never reaches the last colour.
    // Channels are cut, not rounded: 255 * 0.25 = 63.75 gives 63.
    std::unique_ptr<unsigned char[]> ramp = MakeGradient(colours, positions, 2, 4);
    ASSERT_NE(nullptr, ramp);
    EXPECT_EQ(std::vector<unsigned char>({ 0, 0, 0, 63, 0, 0, 127, 0, 0, 191, 0, 0 }),
        std::vector<unsigned char>(ramp.get(), ramp.get() + 12));

    // Stops in descending order are sorted first, both arrays together.
    uint32_t descending[] = { 0x0000FF, 0x00FF00, 0x000000 };
    float at[] = { 1.0f, 0.5f, 0.0f };
    ramp = MakeGradient(descending, at, 3, 4);
    ASSERT_NE(nullptr, ramp);
    // The sort happens in the caller's own arrays, so they come back in ascending order.
    EXPECT_EQ(std::vector<uint32_t>({ 0x000000, 0x00FF00, 0x0000FF }), std::vector<uint32_t>(descending, descending + 3));
    EXPECT_EQ(std::vector<float>({ 0.0f, 0.5f, 1.0f }), std::vector<float>(at, at + 3));
    EXPECT_EQ(std::vector<unsigned char>({ 0, 0, 0, 0, 127, 0, 0, 255, 0, 0, 127, 127 }),
        std::vector<unsigned char>(ramp.get(), ramp.get() + 12));

    // Two stops at one position would divide by zero.
    uint32_t same[] = { 0x000000, 0xFFFFFF, 0x808080 };
    float samePositions[] = { 0.0f, 0.0f, 1.0f };
    ramp = MakeGradient(same, samePositions, 3, 2);
    ASSERT_NE(nullptr, ramp);
    // At position 0 the later of the two equal stops wins, giving white. Halfway to 0x80 it is
    // (255 + 128) / 2 = 191.5, cut to 0xBF.
    EXPECT_EQ(std::vector<unsigned char>({ 0xFF, 0xFF, 0xFF, 0xBF, 0xBF, 0xBF }),
        std::vector<unsigned char>(ramp.get(), ramp.get() + 6));

    // A single stop leaves nothing to blend between, so the result is null.
    EXPECT_EQ(nullptr, MakeGradient(colours, positions, 1, 4));
}

TEST(UnpackRGBImage, InterleavedBytes)
{
    std::vector<unsigned char> rgb = { 1, 2, 3, 4, 5, 6 };
    std::vector<unsigned char> stream(700);
    unsigned length = unsigned(stream.size());
    ASSERT_EQ(BZ_OK, BZ2_bzBuffToBuffCompress(reinterpret_cast<char *>(stream.data()), &length,
                         reinterpret_cast<char *>(rgb.data()), unsigned(rgb.size()), 9, 0, 0));
    // Unlike a thumbnail, this stream has no header and holds red, green and blue side by side for
    // each pixel, so the sides must come from the caller.
    std::unique_ptr<uint32_t[]> pixels = UnpackRGBImage(stream.data(), 2, 1, int(length));
    ASSERT_NE(nullptr, pixels);
    EXPECT_EQ(std::vector<uint32_t>({ 0x010203, 0x040506 }), Pixels(pixels.get(), 2));

    // A stream that falls short leaves the rest black; a damaged or oversized one is refused.
    pixels = UnpackRGBImage(stream.data(), 3, 1, int(length));
    ASSERT_NE(nullptr, pixels);
    EXPECT_EQ(std::vector<uint32_t>({ 0x010203, 0x040506, 0 }), Pixels(pixels.get(), 3));
    // One pixel has room for 3 bytes and the stream holds 6, so it is refused and not cut to fit.
    EXPECT_EQ(nullptr, UnpackRGBImage(stream.data(), 1, 1, int(length)));
    EXPECT_EQ(nullptr, UnpackRGBImage(stream.data(), 2, 1, int(length) / 2));
    EXPECT_EQ(nullptr, UnpackRGBImage(stream.data(), 65535, 65535, int(length)));
}

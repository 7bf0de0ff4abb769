/*
 * Checks image resizing at three levels: the filter kernel, the Resampler that takes source rows
 * one at a time, and ResampleImage for whole pictures. The caller feeds rows with PutLine and
 * after each one collects what is ready with GetLine until that returns null. Invalid sizes make
 * the Resampler constructor throw, whereas ResampleImage answers them with a null pointer. Pixels
 * are packed into 32 bits with three 8-bit channels and a top byte of zero.
 */
#include "core/ImageBuffer.h"
#include "core/resampler/Resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

TEST(Resampler, Kernel)
{
    EXPECT_DOUBLE_EQ(1.0, Resampler::Kernel(0.0));
    for (int x = 1; x < 12; ++x)
    {
        // Being zero at the other whole distances lets a sample at its own position keep its
        // value. A sine at multiples of pi is not exactly zero in floating point, hence the
        // tolerance.
        EXPECT_NEAR(0.0, Resampler::Kernel(x), 1e-12) << x;
        EXPECT_DOUBLE_EQ(Resampler::Kernel(x - 0.3), Resampler::Kernel(0.3 - x)) << x;
    }
    // From a distance of 12 on the kernel is cut off, and there the zero is exact.
    EXPECT_EQ(0.0, Resampler::Kernel(12.0));
    EXPECT_EQ(0.0, Resampler::Kernel(-40.5));
    EXPECT_GT(Resampler::Kernel(0.5), 0.6);
    // The kernel dips below zero between 1 and 2. Such negative weights can push results past the
    // range of the input near hard edges.
    EXPECT_LT(Resampler::Kernel(1.5), 0.0);
}

TEST(Resampler, DeliversEveryRowOnceInOrder)
{
    struct Case
    {
        int sourceHeight, destinationHeight;
    };
    for (Case c : { Case{ 1, 1 }, Case{ 5, 40 }, Case{ 40, 5 }, Case{ 100, 99 }, Case{ 3, 3 } })
    {
        Resampler resampler(4, c.sourceHeight, 2, c.destinationHeight, 1, 0.75f);
        EXPECT_EQ(nullptr, resampler.GetLine());
        // Row y holds the value y / sourceHeight, so the rows that come out rise from top to bottom.
        std::vector<float> row(4);
        int delivered = 0;
        float previous = -1.0f;
        for (int y = 0; y < c.sourceHeight; ++y)
        {
            row.assign(4, float(y) / float(c.sourceHeight));
            ASSERT_TRUE(resampler.PutLine(row.data()));
            // One source row may complete no output row or several: going from 5 rows to 40 gives
            // eight for each on average. The loop therefore empties the resampler before the next
            // row goes in.
            while (const float *line = resampler.GetLine())
            {
                EXPECT_NEAR(line[0], line[1], 1e-5f);
                // The small allowance covers slight dips caused by the negative weights.
                EXPECT_GE(line[0], previous - 0.02f) << "row " << delivered;
                previous = line[0];
                ++delivered;
            }
        }
        // All announced source rows have been given, so one more is refused and produces nothing.
        EXPECT_FALSE(resampler.PutLine(row.data()));
        EXPECT_EQ(nullptr, resampler.GetLine());
        EXPECT_EQ(c.destinationHeight, delivered) << c.sourceHeight << " -> " << c.destinationHeight;
    }
    EXPECT_THROW(Resampler(0, 1, 1, 1, 1, 0.75f), std::invalid_argument);
    EXPECT_THROW(Resampler(1, 1, 1, 1, 0, 0.75f), std::invalid_argument);
}

TEST(ResampleImage, SizeAndFlatColour)
{
    struct Case
    {
        int sourceWidth, sourceHeight, destinationWidth, destinationHeight;
    };
    const uint32_t colours[] = { 0x000000, 0xFFFFFF, 0x123456, 0x80FF01 };
    // The sizes cover no change, enlarging, reducing, opposite directions on the two axes and a
    // single pixel.
    for (Case c : { Case{ 1, 1, 1, 1 }, Case{ 1, 1, 9, 4 }, Case{ 612, 384, 306, 192 }, Case{ 200, 100, 100, 50 },
             Case{ 7, 3, 20, 11 }, Case{ 50, 50, 3, 97 }, Case{ 30, 20, 1, 1 } })
        for (uint32_t colour : colours)
        {
            std::vector<uint32_t> source(size_t(c.sourceWidth) * size_t(c.sourceHeight), colour);
            std::unique_ptr<uint32_t[]> out =
                ResampleImage(source.data(), c.sourceWidth, c.sourceHeight, c.destinationWidth, c.destinationHeight);
            ASSERT_NE(nullptr, out);
            std::vector<uint32_t> pixels(out.get(), out.get() + size_t(c.destinationWidth) * size_t(c.destinationHeight));
            // The comparison is exact: weights that did not add up to one would shift a flat
            // colour.
            EXPECT_EQ(std::vector<uint32_t>(pixels.size(), colour), pixels)
                << c.sourceWidth << " x " << c.sourceHeight << " -> " << c.destinationWidth << " x "
                << c.destinationHeight << " of " << std::hex << colour;
        }
}

TEST(ResampleImage, EdgesStayInRange)
{
    // A hard black-to-white edge rings under a windowed sinc; the samples are limited to 0..255 and the
    // far sides keep their colours because samples beyond the picture repeat its edge.
    const int width = 16, height = 4;
    std::vector<uint32_t> source(width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            source[size_t(y * width + x)] = x < width / 2 ? 0x000000 : 0xFFFFFF;
    std::unique_ptr<uint32_t[]> out = ResampleImage(source.data(), width, height, 64, 4);
    ASSERT_NE(nullptr, out);
    for (int y = 0; y < 4; ++y)
    {
        // Columns 0 and 63 lie far from the edge, which falls at column 32 after the fourfold
        // enlargement.
        EXPECT_EQ(0x000000u, out[y * 64]);
        EXPECT_EQ(0xFFFFFFu, out[y * 64 + 63]);
        for (int x = 0; x < 64; ++x)
        {
            uint32_t pixel = out[y * 64 + x];
            EXPECT_EQ(0u, pixel >> 24);
            // Each channel is the same grey, so the three bytes agree.
            EXPECT_EQ(pixel & 0xFF, (pixel >> 8) & 0xFF);
            EXPECT_EQ(pixel & 0xFF, (pixel >> 16) & 0xFF);
            EXPECT_EQ(pixel & 0xFF, out[x] & 0xFF); // every row alike
        }
    }
    // The middle of the enlarged edge is grey, rising from black to white.
    EXPECT_LT(out[24] & 0xFF, out[32] & 0xFF);
    EXPECT_LT(out[32] & 0xFF, out[40] & 0xFF);
}

TEST(ResampleImage, ChannelsAreIndependent)
{
    // The fixed seed gives the same picture in each run.
    std::mt19937 rng(99);
    std::vector<uint32_t> source(40 * 30);
    for (uint32_t &pixel : source)
        pixel = rng() & 0xFF; // blue only
    std::unique_ptr<uint32_t[]> out = ResampleImage(source.data(), 40, 30, 17, 23);
    ASSERT_NE(nullptr, out);
    bool someBlue = false;
    for (int i = 0; i < 17 * 23; ++i)
    {
        // The other two channels were zero everywhere, so any bit here would have leaked over from
        // blue.
        EXPECT_EQ(0u, out[i] & 0xFFFF00) << i;
        someBlue = someBlue || (out[i] & 0xFF);
    }
    // Without this check an entirely black result would pass the loop.
    EXPECT_TRUE(someBlue);
}

TEST(ResampleImage, NothingForEmptySizes)
{
    const uint32_t pixel = 0x123456;
    EXPECT_EQ(nullptr, ResampleImage(&pixel, 1, 1, 0, 5));
    EXPECT_EQ(nullptr, ResampleImage(&pixel, 1, 1, 5, -1));
    EXPECT_EQ(nullptr, ResampleImage(&pixel, 0, 1, 5, 5));
    EXPECT_EQ(nullptr, ResampleImage(nullptr, 1, 1, 5, 5));
    // 65536 * 65536 is 2^32, which wraps to 0 in a 32-bit count, so the size has to be refused
    // before it is used.
    EXPECT_EQ(nullptr, ResampleImage(&pixel, 1, 1, 65536, 65536));
}

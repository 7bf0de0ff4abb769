/*
 * Makes resized copies of pictures whose pixels pack red in bits 16 to 23, green in 8 to 15 and
 * blue in 0 to 7. Resize settles the target size, then has either ResampleImage filter the picture
 * line by line or ScaleImageNearest pick single source pixels, and puts the result in place of the
 * old pixels. ShrinkImage works apart from these, averaging square blocks by a whole factor. The
 * three scaling functions leave the source untouched and return a new array that the caller owns.
 */
#include "core/ImageBuffer.h"

#include "core/Log.h"
#include "core/Numeric.h"
#include "core/resampler/Resampler.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// A side of -1 is worked out from the other by the picture's ratio; with both -1 nothing happens.
// With fixedRatio the given sides are a box to fit inside, and one of them is reduced.
void ImageBuffer::Resize(int newWidth, int newHeight, bool resample, bool fixedRatio)
{
    if (newWidth == -1 && newHeight == -1)
        return;
    if (newWidth == -1)
        newWidth = TruncateToInt(float(newHeight) / float(height) * float(width));
    else if (newHeight == -1)
        newHeight = TruncateToInt(float(newWidth) / float(width) * float(height));
    else if (fixedRatio)
    {
        // Compares newHeight / height with newWidth / width by cross-multiplying, in 64 bits so
        // that the products can't overflow. For 200x100 into 100x100, 20000 is not below 10000, so
        // the width stays and the height becomes 50.
        if (int64_t(newHeight) * width < int64_t(newWidth) * height)
            newWidth = TruncateToInt(float(newHeight) / float(height) * float(width));
        else
            newHeight = TruncateToInt(float(newWidth) / float(width) * float(height));
    }

    std::unique_ptr<uint32_t[]> newPixels;
    if (resample)
    {
        newPixels = ResampleImage(pixels.get(), width, height, newWidth, newHeight);
        // A failed resample leaves the picture with its old pixels and size.
        if (!newPixels)
            return;
    }
    else
        newPixels = ScaleImageNearest(pixels.get(), width, height, newWidth, newHeight);
    pixels = std::move(newPixels);
    width = newWidth;
    height = newHeight;
}

void ImageBuffer::Resize(float factor, bool resample)
{
    // The sides are converted separately and may drift from the ratio, so fixedRatio is passed to
    // fit them again.
    Resize(TruncateToInt(float(width) * factor), TruncateToInt(float(height) * factor), resample, true);
}

// Returns null for a missing source, a side below 1, a picture above MaxPixels or a lack of
// memory.
std::unique_ptr<uint32_t[]> ResampleImage(const uint32_t *source, int sourceWidth, int sourceHeight, int destinationWidth,
    int destinationHeight)
{
    if (!source || sourceWidth < 1 || sourceHeight < 1 || destinationWidth < 1 || destinationHeight < 1)
        return nullptr;
    if (int64_t(destinationWidth) * destinationHeight > ImageBuffer::MaxPixels ||
        int64_t(sourceWidth) * sourceHeight > ImageBuffer::MaxPixels)
        return nullptr;
    size_t dw = size_t(destinationWidth);
    size_t sw = size_t(sourceWidth);
    try
    {
        Resampler resampler(sourceWidth, sourceHeight, destinationWidth, destinationHeight, 3, 0.75f);
        std::unique_ptr<uint32_t[]> destination(new uint32_t[dw * size_t(destinationHeight)]());
        std::vector<float> row(sw * 3);
        size_t rowsOut = 0;
        for (int y = 0; y < sourceHeight; ++y)
        {
            const uint32_t *in = source + size_t(y) * sw;
            for (size_t x = 0; x < sw; ++x)
            {
                // The factor is about 1/255 and maps a channel byte to 0..1.
                row[3 * x] = float((in[x] >> 16) & 0xFF) * 0.003921569f;
                row[3 * x + 1] = float((in[x] >> 8) & 0xFF) * 0.003921569f;
                row[3 * x + 2] = float(in[x] & 0xFF) * 0.003921569f;
            }
            resampler.PutLine(row.data());
            // One source line can complete no output line, or several when enlarging, so the
            // finished ones are drained before the next is put in. The destination has room for
            // destinationHeight of them.
            while (const float *line = resampler.GetLine())
            {
                uint32_t *out = destination.get() + rowsOut * dw;
                for (size_t x = 0; x < dw; ++x)
                {
                    uint32_t pixel = 0;
                    for (int channel = 0; channel < 3; ++channel)
                    {
                        // Samples are limited to 0..1 by the resampler, so this stays in 0..255.
                        int value = std::clamp(int(255.0f * line[3 * x + size_t(channel)] + 0.5f), 0, 255);
                        // Channels 0, 1 and 2 shift by 16, 8 and 0, the reverse of the unpacking
                        // above; the top byte stays 0.
                        pixel |= uint32_t(value) << (16 - 8 * channel);
                    }
                    out[x] = pixel;
                }
                ++rowsOut;
            }
        }
        return destination;
    }
    catch (const std::bad_alloc &)
    {
        Log(LogStream::Output, "Out of memory!");
        return nullptr;
    }
}

std::unique_ptr<uint32_t[]> ScaleImageNearest(const uint32_t *source, int sourceWidth, int sourceHeight, int destinationWidth,
    int destinationHeight)
{
    size_t count = ImageBuffer::PixelCount(destinationWidth, destinationHeight);
    std::unique_ptr<uint32_t[]> destination(new uint32_t[count]());
    // With nothing to sample from, the picture stays black.
    if (!source || sourceWidth <= 0 || sourceHeight <= 0)
        return destination;
    // The source coordinates are x * sw / dw and y * sh / dh, kept as running sums; 64 bits hold the
    // products of two int sides.
    int64_t sourceY = 0;
    for (int y = 0; y < destinationHeight; ++y, sourceY += sourceHeight)
    {
        // sourceY stays below sourceHeight * destinationHeight, so the row index stays inside the
        // source. A zero destination side never reaches these divisions, as its loop doesn't run.
        const uint32_t *in = source + size_t(sourceY / destinationHeight) * size_t(sourceWidth);
        uint32_t *out = destination.get() + size_t(y) * size_t(destinationWidth);
        int64_t sourceX = 0;
        // Going from 5 columns to 3 reads columns 0, 1 and 3. The whole pixel is copied, top byte
        // included.
        for (int x = 0; x < destinationWidth; ++x, sourceX += sourceWidth)
            out[x] = in[sourceX / destinationWidth];
    }
    return destination;
}

// Each result pixel averages a factor by factor block, leaving out pixels that are 0. The result
// sizes stay 0 unless the whole picture was made.
std::unique_ptr<uint32_t[]> ShrinkImage(const uint32_t *source, int width, int height, int &resultWidth, int &resultHeight,
    int factor)
{
    resultWidth = 0;
    resultHeight = 0;
    if (factor < 1 || width < 0 || height < 0 || (int64_t(width) * height > 0 && !source))
        return nullptr;
    // Rounds up so that a partial block at the edge still gets a pixel: width 10 by factor 4 gives
    // 3, the last covering 2 columns.
    int outWidth = int((int64_t(width) + factor - 1) / factor);
    int outHeight = int((int64_t(height) + factor - 1) / factor);
    std::unique_ptr<uint32_t[]> result(new uint32_t[ImageBuffer::PixelCount(outWidth, outHeight)]());
    for (int oy = 0; oy < outHeight; ++oy)
    {
        int64_t y0 = int64_t(oy) * factor;
        int64_t y1 = std::min<int64_t>(y0 + factor, height);
        for (int ox = 0; ox < outWidth; ++ox)
        {
            int64_t x0 = int64_t(ox) * factor;
            int64_t x1 = std::min<int64_t>(x0 + factor, width);
            int64_t red = 0, green = 0, blue = 0, counted = 0;
            for (int64_t y = y0; y < y1; ++y)
                for (int64_t x = x0; x < x1; ++x)
                {
                    uint32_t pixel = source[y * width + x];
                    // Empty pixels don't darken the average: one red pixel among zeros keeps its
                    // full red.
                    if (!pixel)
                        continue;
                    red += (pixel >> 16) & 0xFF;
                    green += (pixel >> 8) & 0xFF;
                    blue += pixel & 0xFF;
                    ++counted;
                }
            // With one pixel counted the sums are already its colour, and with none they stay 0
            // and no division by zero occurs. Adding half the count rounds to nearest: 10 and 13
            // give (23 + 1) / 2 = 12.
            if (counted >= 2)
            {
                red = (red + counted / 2) / counted;
                green = (green + counted / 2) / counted;
                blue = (blue + counted / 2) / counted;
            }
            result[size_t(oy) * size_t(outWidth) + size_t(ox)] =
                uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
        }
    }
    resultWidth = outWidth;
    resultHeight = outHeight;
    return result;
}

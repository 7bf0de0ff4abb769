#include "core/ImageBuffer.h"
#include "core/Log.h"

#include <bzlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace
{
std::unique_ptr<uint32_t[]> CopyPixels(const uint32_t *source, size_t count)
{
    std::unique_ptr<uint32_t[]> copy(new uint32_t[count]);
    if (count)
        std::copy(source, source + count, copy.get());
    return copy;
}

const unsigned char thumbnailMagic[3] = { 'K', 'W', 'j' };
constexpr int thumbnailHeaderSize = 8;
constexpr int thumbnailMinimumSize = 16;
constexpr int thumbnailMaxSide = 0xFFFF;
}

// Both sides are checked on their own so that two negative sides cannot pass as a positive product.
size_t ImageBuffer::PixelCount(int width, int height)
{
    int64_t count = int64_t(width) * height;
    if (width < 0 || height < 0 || count > MaxPixels)
        throw std::bad_array_new_length();
    return size_t(count);
}

ImageBuffer::ImageBuffer(int w, int h) :
    pixels(new uint32_t[PixelCount(w, h)]()),
    width(w),
    height(h)
{
}

ImageBuffer::ImageBuffer(const uint32_t *source, int w, int h) :
    width(w),
    height(h)
{
    size_t count = PixelCount(w, h);
    if (count && !source)
        throw std::invalid_argument("ImageBuffer: no pixels to copy");
    pixels = CopyPixels(source, count);
}

ImageBuffer::ImageBuffer(std::unique_ptr<uint32_t[]> pixels_, int w, int h) :
    pixels(std::move(pixels_)),
    width(w),
    height(h)
{
    PixelCount(w, h);
}

ImageBuffer::ImageBuffer(const ImageBuffer &other) :
    pixels(CopyPixels(other.pixels.get(), PixelCount(other.width, other.height))),
    width(other.width),
    height(other.height)
{
}

ImageBuffer &ImageBuffer::operator=(const ImageBuffer &other)
{
    if (this != &other)
    {
        ImageBuffer copy(other);
        std::swap(pixels, copy.pixels);
        std::swap(width, copy.width);
        std::swap(height, copy.height);
    }
    return *this;
}

ImageBuffer::~ImageBuffer() = default;

std::unique_ptr<unsigned char[]> PackImage(const uint32_t *pixels, int width, int height, unsigned &length)
{
    // The header holds 16-bit sides; storing only the low bits of a larger side would write a file
    // that reads back as a different picture.
    if (width < 0 || height < 0 || width > thumbnailMaxSide || height > thumbnailMaxSide)
        return nullptr;
    int64_t count = int64_t(width) * height;
    if (count > ImageBuffer::MaxPixels || (count && !pixels))
        return nullptr;
    size_t n = size_t(count);
    unsigned planeBytes = unsigned(3 * n);
    // bzip2 can grow data that does not compress (small or noisy pictures) by up to 1% plus 600 bytes.
    unsigned bound = planeBytes + planeBytes / 100 + 600;

    std::vector<unsigned char> planes;
    try
    {
        planes.resize(std::max<size_t>(planeBytes, 1));
    }
    catch (const std::bad_alloc &)
    {
        return nullptr;
    }
    for (size_t i = 0; i < n; ++i)
    {
        planes[i] = (pixels[i] >> 16) & 0xFF;
        planes[n + i] = (pixels[i] >> 8) & 0xFF;
        planes[2 * n + i] = pixels[i] & 0xFF;
    }

    std::unique_ptr<unsigned char[]> result(new (std::nothrow) unsigned char[size_t(thumbnailHeaderSize) + bound]);
    if (!result)
        return nullptr;
    std::memcpy(result.get(), thumbnailMagic, 3);
    result[3] = 1;
    result[4] = width & 0xFF;
    result[5] = (width >> 8) & 0xFF;
    result[6] = height & 0xFF;
    result[7] = (height >> 8) & 0xFF;

    unsigned compressedLength = bound;
    int status = BZ2_bzBuffToBuffCompress(reinterpret_cast<char *>(result.get() + thumbnailHeaderSize), &compressedLength,
        reinterpret_cast<char *>(planes.data()), planeBytes, 9, 0, 0);
    if (status != BZ_OK)
        return nullptr;
    length = compressedLength + thumbnailHeaderSize;
    return result;
}

namespace
{
// Decompresses a whole bzip2 stream that must yield at most expected bytes into out, growing out as the
// data arrive so that a header that claims a large picture costs memory only for data really present.
// Returns bzip2's status as a one-call buffer-to-buffer decompression would: BZ_OK, BZ_OUTBUFF_FULL when
// the stream holds more than expected bytes, BZ_UNEXPECTED_EOF when it is cut short, or its error code.
int DecompressInto(const unsigned char *data, unsigned length, size_t expected, std::vector<unsigned char> &out,
    size_t &produced)
{
    bz_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    int status = BZ2_bzDecompressInit(&stream, 0, 0);
    if (status != BZ_OK)
        return status;
    stream.next_in = const_cast<char *>(reinterpret_cast<const char *>(data));
    stream.avail_in = length;

    size_t capacity = std::min<size_t>(expected, 1 << 16);
    produced = 0;
    try
    {
        for (;;)
        {
            // One spare byte keeps the output pointer valid when the capacity is 0.
            out.resize(capacity + 1);
            stream.next_out = reinterpret_cast<char *>(out.data() + produced);
            stream.avail_out = unsigned(capacity - produced);
            status = BZ2_bzDecompress(&stream);
            produced = capacity - stream.avail_out;
            if (status == BZ_STREAM_END)
            {
                status = BZ_OK;
                break;
            }
            if (status != BZ_OK)
                break;
            if (stream.avail_out > 0)
            {
                status = BZ_UNEXPECTED_EOF;
                break;
            }
            if (capacity == expected)
            {
                status = BZ_OUTBUFF_FULL;
                break;
            }
            capacity = std::min(expected, capacity * 2);
        }
    }
    catch (const std::bad_alloc &)
    {
        status = BZ_MEM_ERROR;
    }
    BZ2_bzDecompressEnd(&stream);
    return status;
}
}

std::unique_ptr<uint32_t[]> UnpackImage(const unsigned char *data, int length, int &width, int &height)
{
    if (!data || length < thumbnailMinimumSize)
    {
        Log(LogStream::Output, "Image empty");
        return nullptr;
    }
    if (std::memcmp(data, thumbnailMagic, 3) != 0)
    {
        Log(LogStream::Output, "Image header invalid");
        return nullptr;
    }
    int w = data[4] | (data[5] << 8);
    int h = data[6] | (data[7] << 8);
    // Two 16-bit sides can ask for 12 GB of planes; a picture that large cannot be held at all, so it is
    // refused as the decompressor refuses an output it cannot get memory for.
    int64_t n = int64_t(w) * h;
    if (n > ImageBuffer::MaxPixels)
    {
        LogFormatted(LogStream::Output, "Decompression failure, %d", BZ_MEM_ERROR);
        return nullptr;
    }
    size_t pixelCount = size_t(n);
    size_t expected = 3 * pixelCount;

    std::vector<unsigned char> planes;
    size_t produced = 0;
    int status = DecompressInto(data + thumbnailHeaderSize, unsigned(length - thumbnailHeaderSize), expected, planes,
        produced);
    if (status != BZ_OK)
    {
        LogFormatted(LogStream::Output, "Decompression failure, %d", status);
        return nullptr;
    }
    if (produced != expected)
    {
        LogFormatted(LogStream::Output, "Result buffer size mismatch, %d != %d", int(produced), int(expected));
        return nullptr;
    }

    std::unique_ptr<uint32_t[]> result(new (std::nothrow) uint32_t[std::max<size_t>(pixelCount, 1)]);
    if (!result)
    {
        LogFormatted(LogStream::Output, "Decompression failure, %d", BZ_MEM_ERROR);
        return nullptr;
    }
    const unsigned char *red = planes.data();
    const unsigned char *green = red + pixelCount;
    const unsigned char *blue = green + pixelCount;
    for (size_t i = 0; i < pixelCount; ++i)
        result[i] = uint32_t(red[i]) << 16 | uint32_t(green[i]) << 8 | blue[i];
    width = w;
    height = h;
    return result;
}

std::unique_ptr<uint32_t[]> UnpackRGBImage(const unsigned char *data, int width, int height, int length)
{
    if (!data || length < 0 || width < 0 || height < 0 || int64_t(width) * height > ImageBuffer::MaxPixels)
        return nullptr;
    size_t count = size_t(width) * size_t(height);
    try
    {
        std::vector<unsigned char> rgb(std::max<size_t>(3 * count, 1), 0);
        unsigned produced = unsigned(3 * count);
        int status = BZ2_bzBuffToBuffDecompress(reinterpret_cast<char *>(rgb.data()), &produced,
            const_cast<char *>(reinterpret_cast<const char *>(data)), unsigned(length), 0, 0);
        if (status != BZ_OK)
            return nullptr;
        std::unique_ptr<uint32_t[]> pixels(new uint32_t[count]);
        for (size_t i = 0; i < count; ++i)
            pixels[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
        return pixels;
    }
    catch (const std::bad_alloc &)
    {
        return nullptr;
    }
}

std::unique_ptr<unsigned char[]> MakeGradient(uint32_t *colours, float *positions, int count, int size)
{
    if (!colours || !positions || count < 2 || size < 0)
        return nullptr;
    for (int i = count - 1; i > 0; --i)
        for (int j = 1; j <= i; ++j)
            if (positions[j - 1] > positions[j])
            {
                std::swap(positions[j - 1], positions[j]);
                std::swap(colours[j - 1], colours[j]);
            }

    std::unique_ptr<unsigned char[]> ramp(new (std::nothrow) unsigned char[std::max<size_t>(size_t(size) * 3, 1)]());
    if (!ramp)
        return nullptr;
    int lower = 0, upper = 1;
    float step = 1.0f / float(size);
    for (int i = 0; i < size; ++i)
    {
        float t = float(i) * step;
        if (t > positions[upper] && upper + 1 < count)
        {
            ++lower;
            ++upper;
        }
        // Two stops at the same position would divide by zero; the upper stop's colour holds there. A
        // position before the first stop keeps the first stop's colour.
        float span = positions[upper] - positions[lower];
        float u = span > 0.0f ? std::min(1.0f, (t - positions[lower]) / span) : 1.0f;
        if (!(u > 0.0f))
            u = 0.0f;
        for (int channel = 0; channel < 3; ++channel)
        {
            int shift = 16 - 8 * channel;
            float high = float((colours[upper] >> shift) & 0xFF);
            float low = float((colours[lower] >> shift) & 0xFF);
            ramp[size_t(i) * 3 + size_t(channel)] = (unsigned char)int(high * u + low * (1.0f - u));
        }
    }
    return ramp;
}

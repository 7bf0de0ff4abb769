/*
 * Turns an ImageBuffer into the bytes of a PNG, BMP or binary PPM file in memory, and converts
 * pictures to and from the packed thumbnail format. The three file encoders first pass the picture
 * through CheckedPixelCount, then build a byte vector from its pixel words. EncodePNG also filters
 * and deflates the pixels and frames them as chunks, whose checksums use a table filled once and
 * shared by all threads. The thumbnail functions wrap PackImage and UnpackImage and report their
 * failure by an empty or null result, where the encoders throw.
 */
#include "core/ImageWriters.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

namespace
{
unsigned crcTable[256];
std::once_flag crcTableFilled;

// Entry n is what byte n becomes after eight shifts, lowest bit first, with the polynomial mixed
// in whenever a 1 falls out. For n = 128, seven shifts bring the bit down to 1 and the eighth
// gives 0xEDB88320.
void FillCrcTable()
{
    for (unsigned n = 0; n < 256; ++n)
    {
        unsigned c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        crcTable[n] = c;
    }
}

void PutBigEndian32(ByteVector &out, uint32_t value)
{
    out.push_back((value >> 24) & 0xFF);
    out.push_back((value >> 16) & 0xFF);
    out.push_back((value >> 8) & 0xFF);
    out.push_back(value & 0xFF);
}

void PutLittleEndian16(ByteVector &out, uint32_t value)
{
    out.push_back(value & 0xFF);
    out.push_back((value >> 8) & 0xFF);
}

// Low half first, so 54 becomes the bytes 0x36, 0, 0, 0.
void PutLittleEndian32(ByteVector &out, uint32_t value)
{
    PutLittleEndian16(out, value & 0xFFFF);
    PutLittleEndian16(out, value >> 16);
}

void PutBigEndian32(unsigned char *out, uint32_t value)
{
    out[0] = (value >> 24) & 0xFF;
    out[1] = (value >> 16) & 0xFF;
    out[2] = (value >> 8) & 0xFF;
    out[3] = value & 0xFF;
}

// Length, name, data, then the CRC of name and data.
void AppendChunk(ByteVector &out, const PngChunk &chunk)
{
    // The length is taken from the field, not from data.size(), so code that replaces the data
    // must set both.
    PutBigEndian32(out, uint32_t(chunk.length));
    // An index rather than a pointer, because the inserts may reallocate the vector.
    size_t nameAt = out.size();
    out.insert(out.end(), chunk.name, chunk.name + 4);
    out.insert(out.end(), chunk.data.begin(), chunk.data.end());
    unsigned crc = Crc32Update(0xFFFFFFFFU, out.data() + nameAt, int(out.size() - nameAt)) ^ 0xFFFFFFFFU;
    PutBigEndian32(out, crc);
}

// The encoders read width x height pixels; the record's fields are public, so they are checked here.
size_t CheckedPixelCount(const ImageBuffer &image)
{
    // Multiplied in 64 bits so that large sides cannot overflow. The sides are also tested one by
    // one, since two negative ones give a positive product.
    int64_t count = int64_t(image.width) * image.height;
    if (image.width < 0 || image.height < 0 || count > ImageBuffer::MaxPixels || (count && !image.pixels))
        throw std::invalid_argument("Image has no valid pixel data");
    return size_t(count);
}
}

PngChunk::PngChunk(int chunkLength, const ByteString &chunkName) :
    length(chunkLength)
{
    if (chunkName.size() != 4)
        throw std::runtime_error("Invalid chunk name");
    if (chunkLength < 0)
        throw std::runtime_error("Invalid chunk length");
    // Four bytes without a terminator, so name is not a C string.
    std::memcpy(name, chunkName.data(), 4);
    data.assign(size_t(chunkLength), 0);
}

void BuildCrcTable()
{
    std::call_once(crcTableFilled, FillCrcTable);
}

unsigned Crc32Update(unsigned crc, const unsigned char *data, int length)
{
    // Filling the table here spares callers from having to call BuildCrcTable first.
    BuildCrcTable();
    for (int i = 0; i < length; ++i)
        crc = crcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

unsigned Crc32(const unsigned char *data, int length)
{
    // Agrees with the formula below, where the two inversions cancel to 0 when there are no bytes.
    if (length <= 0)
        return 0;
    return Crc32Update(0xFFFFFFFFU, data, length) ^ 0xFFFFFFFFU;
}

ByteVector EncodePNG(const ImageBuffer &image)
{
    size_t count = CheckedPixelCount(image);
    if (!count)
        throw std::invalid_argument("A PNG image needs at least one pixel");
    size_t width = size_t(image.width);
    size_t height = size_t(image.height);

    PngChunk header(13, "IHDR");
    PutBigEndian32(&header.data[0], uint32_t(width));
    PutBigEndian32(&header.data[4], uint32_t(height));
    header.data[8] = 8;  // bits per channel
    header.data[9] = 2;  // truecolour
    header.data[10] = 0; // deflate
    header.data[11] = 0; // adaptive filtering
    header.data[12] = 0; // no interlace

    // Every row gets the Up filter: each byte minus the byte above it, with zeros above the top row.
    size_t rowBytes = 1 + 3 * width;
    // At most 0x7FFFFFFC bytes, for a picture one pixel wide with 4 bytes in each of 0x1FFFFFFF
    // rows, so the size fits zlib's 32-bit count below.
    ByteVector filtered(rowBytes * height);
    for (size_t y = 0; y < height; ++y)
    {
        unsigned char *row = &filtered[y * rowBytes];
        row[0] = 2;
        const uint32_t *current = image.pixels.get() + y * width;
        const uint32_t *above = y ? current - width : nullptr;
        for (size_t x = 0; x < width; ++x)
        {
            uint32_t pixel = current[x];
            uint32_t upper = above ? above[x] : 0;
            for (int channel = 0; channel < 3; ++channel)
            {
                int shift = 16 - 8 * channel;
                // The difference wraps modulo 256 and a decoder adds it back the same way: 0x10
                // under 0x20 is stored as 0xF0.
                row[1 + 3 * x + channel] = (unsigned char)(((pixel >> shift) & 0xFF) - ((upper >> shift) & 0xFF));
            }
        }
    }

    z_stream stream;
    // Null allocator fields make zlib use its default allocation functions.
    std::memset(&stream, 0, sizeof(stream));
    // The highest compression level, but with a window of only 2^10 = 1024 bytes and the lowest
    // memory level, which keep zlib's working state small.
    int status = deflateInit2(&stream, 9, Z_DEFLATED, 10, 1, Z_DEFAULT_STRATEGY);
    if (status != Z_OK)
        throw std::runtime_error("Could not compress the PNG image data: zlib error " + std::to_string(status));
    // deflateBound is enough for one Z_FINISH call straight after initialisation, however badly the
    // data compress.
    ByteVector compressed(deflateBound(&stream, uLong(filtered.size())));
    stream.next_in = filtered.data();
    stream.avail_in = uInt(filtered.size());
    stream.next_out = compressed.data();
    stream.avail_out = uInt(compressed.size());
    status = deflate(&stream, Z_FINISH);
    size_t compressedLength = compressed.size() - stream.avail_out;
    // Closed before the status is tested, so that zlib's state is released when deflate fails too.
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error("Could not compress the PNG image data: zlib error " + std::to_string(status));
    if (compressedLength > size_t(std::numeric_limits<int32_t>::max()))
        throw std::runtime_error("Could not compress the PNG image data: too large for one chunk");

    // Starts empty, then receives the length and the trimmed bytes together; the move avoids
    // copying the compressed data.
    PngChunk data(0, "IDAT");
    data.length = int32_t(compressedLength);
    compressed.resize(compressedLength);
    data.data = std::move(compressed);
    PngChunk end(0, "IEND");

    static const unsigned char signature[8] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    ByteVector out(signature, signature + 8);
    // The signature, 12 bytes of length, name and CRC for each of the three chunks, the 13 header
    // bytes and the compressed data.
    out.reserve(8 + 3 * 12 + 13 + compressedLength);
    AppendChunk(out, header);
    AppendChunk(out, data);
    AppendChunk(out, end);
    return out;
}

ByteVector EncodeBMP(const ImageBuffer &image)
{
    // Called only for its exception. A picture with a side of 0 passes and yields the 54 header
    // bytes alone.
    CheckedPixelCount(image);
    size_t width = size_t(image.width);
    size_t height = size_t(image.height);
    // Gives 0 to 3 bytes: width 1 has 3 colour bytes and gets 1, width 2 has 6 and gets 2, width 4
    // has 12 and gets none.
    size_t padding = 3 - ((3 * width + 3) % 4);
    size_t rowSize = 3 * width + padding;
    size_t imageSize = rowSize * height;
    if (imageSize + 54 > std::numeric_limits<uint32_t>::max())
        throw std::invalid_argument("Image too large for a BMP file");

    ByteVector out;
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    PutLittleEndian32(out, uint32_t(imageSize + 54));
    PutLittleEndian16(out, 0);
    PutLittleEndian16(out, 0);
    PutLittleEndian32(out, 54);
    PutLittleEndian32(out, 40);
    PutLittleEndian32(out, uint32_t(width));
    PutLittleEndian32(out, uint32_t(height));
    PutLittleEndian16(out, 1);
    PutLittleEndian16(out, 24);
    PutLittleEndian32(out, 0);
    PutLittleEndian32(out, uint32_t(imageSize));
    PutLittleEndian32(out, 2835);
    PutLittleEndian32(out, 2835);
    PutLittleEndian32(out, 0);
    PutLittleEndian32(out, 0);

    // The test comes before the decrement, so the unsigned y runs from height - 1 down to 0 and a
    // height of 0 skips the loop.
    for (size_t y = height; y-- > 0;)
    {
        const uint32_t *row = image.pixels.get() + y * width;
        for (size_t x = 0; x < width; ++x)
        {
            // BMP stores blue first, which is the low byte of the pixel word.
            out.push_back(row[x] & 0xFF);
            out.push_back((row[x] >> 8) & 0xFF);
            out.push_back((row[x] >> 16) & 0xFF);
        }
        out.insert(out.end(), padding, 0);
    }
    return out;
}

ByteVector EncodePPM(const ImageBuffer &image)
{
    size_t count = CheckedPixelCount(image);
    char header[256];
    int headerLength = std::snprintf(header, sizeof(header), "P6\n%d %d\n255\n", image.width, image.height);
    ByteVector out(header, header + headerLength);
    out.reserve(size_t(headerLength) + 3 * count);
    for (size_t i = 0; i < count; ++i)
    {
        out.push_back((image.pixels[i] >> 16) & 0xFF);
        out.push_back((image.pixels[i] >> 8) & 0xFF);
        out.push_back(image.pixels[i] & 0xFF);
    }
    return out;
}

ByteVector PackImageBytes(const ImageBuffer &image)
{
    unsigned length = 0;
    std::unique_ptr<unsigned char[]> packed = PackImage(image.pixels.get(), image.width, image.height, length);
    if (!packed)
        return ByteVector();
    return ByteVector(packed.get(), packed.get() + length);
}

ImageBuffer *UnpackImageBytes(const ByteVector &data)
{
    // UnpackImage takes an int length, so a longer vector is refused before the cast.
    if (data.size() > size_t(std::numeric_limits<int>::max()))
        return nullptr;
    int width = 0, height = 0;
    std::unique_ptr<uint32_t[]> pixels = UnpackImage(data.data(), int(data.size()), width, height);
    if (!pixels)
        return nullptr;
    // The new picture takes over the unpacked array without copying it; the caller must delete the
    // picture.
    return new ImageBuffer(std::move(pixels), width, height);
}

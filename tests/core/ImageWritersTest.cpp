/*
 * Takes encoded pictures apart to check the PNG, BMP, PPM and thumbnail writers, along with the
 * CRC and chunk type that PNG uses. PNG output is tested at two levels: its chunks are split and
 * inflated here to compare exact bytes, and libpng decodes whole files to show that an independent
 * reader gets the same pixels. BMP and PPM are simple enough to compare byte by byte or field by
 * field. Test pictures are either tiny literals or noise from a fixed seed, so every run sees the
 * same data.
 */
#include "core/ImageWriters.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
uint32_t ReadBigEndian32(const unsigned char *p)
{
    // The casts come before the shifts because a byte would otherwise be promoted to int, and a
    // value of 0x80 or more shifted by 24 does not fit in one.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint32_t ReadLittleEndian32(const ByteVector &bytes, size_t at)
{
    return bytes[at] | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
}

uint32_t ReadLittleEndian16(const ByteVector &bytes, size_t at)
{
    return bytes[at] | uint32_t(bytes[at + 1]) << 8;
}

ImageBuffer NoisyImage(int width, int height, unsigned seed)
{
    std::mt19937 rng(seed);
    ImageBuffer image(width, height);
    // The top byte is kept clear because the formats store three channels and decoded pixels come
    // back as 0x00RRGGBB.
    for (int i = 0; i < width * height; ++i)
        image.pixels[i] = rng() & 0xFFFFFF;
    return image;
}

struct Chunk
{
    std::string name;
    std::vector<unsigned char> data;
    uint32_t crc;
};

// Splits a PNG file into its chunks, checking the signature and that nothing follows IEND.
std::vector<Chunk> ReadChunks(const ByteVector &png)
{
    static const unsigned char signature[8] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    EXPECT_GE(png.size(), 8u);
    EXPECT_EQ(0, std::memcmp(png.data(), signature, 8));
    std::vector<Chunk> chunks;
    size_t at = 8;
    // Twelve bytes is the smallest chunk: 4 of length, 4 of name and 4 of CRC around no data.
    while (at + 12 <= png.size())
    {
        uint32_t length = ReadBigEndian32(&png[at]);
        EXPECT_LE(at + 12 + length, png.size());
        Chunk chunk;
        chunk.name.assign(reinterpret_cast<const char *>(&png[at + 4]), 4);
        chunk.data.assign(png.begin() + long(at + 8), png.begin() + long(at + 8 + length));
        chunk.crc = ReadBigEndian32(&png[at + 8 + length]);
        // The CRC covers the name and the data but not the length field, hence the start at at + 4
        // and the length + 4.
        EXPECT_EQ(chunk.crc, Crc32(&png[at + 4], int(length + 4))) << chunk.name;
        chunks.push_back(chunk);
        at += 12 + length;
    }
    // Holds only if the chunks fill the file to its last byte; a few stray bytes at the end would
    // leave at short of the size.
    EXPECT_EQ(at, png.size());
    return chunks;
}

std::vector<unsigned char> Inflate(const std::vector<unsigned char> &compressed, size_t expected)
{
    // The spare byte lets a stream that is one byte too long inflate and then fail the caller's
    // comparison; a longer one fails here for lack of room.
    std::vector<unsigned char> out(expected + 1);
    // Passes the capacity in and receives the number of bytes produced, to which the output is
    // then cut.
    uLongf length = uLongf(out.size());
    EXPECT_EQ(Z_OK, uncompress(out.data(), &length, compressed.data(), uLong(compressed.size())));
    out.resize(length);
    return out;
}

// Decodes with the system's PNG library into 0x00RRGGBB pixels.
std::vector<uint32_t> DecodeWithLibpng(const ByteVector &png, int &width, int &height)
{
    png_image image;
    // libpng's simplified interface expects the structure zeroed and its version set before the
    // first call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
    {
        ADD_FAILURE() << "libpng refused the header: " << image.message;
        return {};
    }
    // Chosen after the header is read and before PNG_IMAGE_SIZE, which works out the buffer size
    // from this format together with the sides.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which the 3 * i indexing below depends on.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
    {
        ADD_FAILURE() << "libpng refused the data: " << image.message;
        png_image_free(&image);
        return {};
    }
    width = int(image.width);
    height = int(image.height);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    return pixels;
}
}

TEST(Crc32, KnownVectors)
{
    struct Case
    {
        const char *text;
        unsigned crc;
    };
    // These are the values of the common CRC-32 used by PNG and zlib. The one for "IEND" is also
    // the CRC that ends a PNG file, since that chunk has no data.
    const Case cases[] = {
        { "", 0x00000000U },
        { "a", 0xE8B7BE43U },
        { "abc", 0x352441C2U },
        { "123456789", 0xCBF43926U },
        { "IEND", 0xAE426082U },
        { "The quick brown fox jumps over the lazy dog", 0x414FA339U },
    };
    for (const Case &c : cases)
    {
        const auto *bytes = reinterpret_cast<const unsigned char *>(c.text);
        EXPECT_EQ(c.crc, Crc32(bytes, int(std::strlen(c.text)))) << c.text;
    }
    // A negative length counts as no data and gives the same 0 as the empty string.
    EXPECT_EQ(0U, Crc32(reinterpret_cast<const unsigned char *>("abc"), -1));
}

TEST(Crc32, UpdateContinuesAcrossPieces)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>("123456789");
    // Crc32Update works on the raw running value, so the caller starts it with all bits set and
    // inverts it at the end. In between, pieces can be cut anywhere, and an empty piece changes
    // nothing.
    unsigned crc = 0xFFFFFFFFU;
    crc = Crc32Update(crc, bytes, 4);
    crc = Crc32Update(crc, bytes + 4, 0);
    crc = Crc32Update(crc, bytes + 4, 5);
    EXPECT_EQ(0xCBF43926U, crc ^ 0xFFFFFFFFU);
}

TEST(PngChunk, NameMustHaveFourBytes)
{
    // Names of 0, 3 and 5 characters: too short and too long must both be refused, with the same
    // message.
    for (const char *name : { "", "IHD", "IHDRX" })
    {
        try
        {
            PngChunk chunk(1, name);
            ADD_FAILURE() << "accepted the name '" << name << "'";
        }
        catch (const std::runtime_error &error)
        {
            EXPECT_STREQ("Invalid chunk name", error.what());
        }
    }
    PngChunk chunk(5, "tEXt");
    EXPECT_EQ(5, chunk.length);
    // Compared as exactly four bytes, so the test does not depend on a terminating zero after the
    // name.
    EXPECT_EQ(0, std::memcmp(chunk.name, "tEXt", 4));
    EXPECT_EQ(std::vector<unsigned char>(5, 0), chunk.data);
    // The name is valid here, so it is the negative length alone that must be refused.
    EXPECT_THROW(PngChunk(-1, "IDAT"), std::runtime_error);
}

TEST(EncodePNG, TwoByOneLayout)
{
    const uint32_t source[] = { 0x112233, 0xFF00A0 };
    ImageBuffer image(source, 2, 1);
    std::vector<Chunk> chunks = ReadChunks(EncodePNG(image));
    ASSERT_EQ(3u, chunks.size());

    EXPECT_EQ("IHDR", chunks[0].name);
    // Width 2 and height 1 with the high byte first, then 8 bits per channel and colour type 2,
    // which is RGB without a palette or alpha. The three zeros are the compression, filter and
    // interlace methods.
    const std::vector<unsigned char> header = { 0, 0, 0, 2, 0, 0, 0, 1, 8, 2, 0, 0, 0 };
    EXPECT_EQ(header, chunks[0].data);

    EXPECT_EQ("IDAT", chunks[1].name);
    // A zlib stream with a 1 KB window: CMF 0x28 (deflate, window 2^10), header checksum valid.
    ASSERT_GE(chunks[1].data.size(), 2u);
    EXPECT_EQ(0x28, chunks[1].data[0]);
    // zlib requires the first two bytes, read as one big-endian number, to be a multiple of 31.
    // 0x28 * 256 = 10240 leaves 10, so the second byte has to leave 21.
    EXPECT_EQ(0, (chunks[1].data[0] * 256 + chunks[1].data[1]) % 31);
    // The leading 2 is the row's filter type, Up, which subtracts the row above. The row above the
    // first counts as zeros, so its bytes appear unchanged.
    const std::vector<unsigned char> filtered = { 2, 0x11, 0x22, 0x33, 0xFF, 0x00, 0xA0 };
    EXPECT_EQ(filtered, Inflate(chunks[1].data, filtered.size()));

    EXPECT_EQ("IEND", chunks[2].name);
    EXPECT_TRUE(chunks[2].data.empty());
    EXPECT_EQ(0xAE426082U, chunks[2].crc);
}

TEST(EncodePNG, RowsAreUpFiltered)
{
    // Equal rows filter to zeros after the first; a row darker than the one above wraps modulo 256.
    const uint32_t source[] = {
        0x102030, 0x405060,
        0x102030, 0x405060,
        0x000000, 0x405061,
    };
    ImageBuffer image(source, 2, 3);
    std::vector<Chunk> chunks = ReadChunks(EncodePNG(image));
    ASSERT_EQ(3u, chunks.size());
    // In the third row 0x00 - 0x10 wraps to 0xF0, and likewise 0xE0 and 0xD0, while 0x61 - 0x60
    // leaves 1.
    const std::vector<unsigned char> filtered = {
        2, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60,
        2, 0, 0, 0, 0, 0, 0,
        2, 0xF0, 0xE0, 0xD0, 0, 0, 1,
    };
    EXPECT_EQ(filtered, Inflate(chunks[1].data, filtered.size()));
}

TEST(EncodePNG, DecodesWithAnotherDecoder)
{
    // Small and noisy pictures compress to more than their own size; they must still encode whole.
    struct Case
    {
        int width, height;
    };
    for (Case c : { Case{ 1, 1 }, Case{ 2, 1 }, Case{ 1, 7 }, Case{ 37, 23 }, Case{ 300, 200 } })
    {
        // The seed is made from the sides, so each size gets its own noise and gets it again on
        // every run.
        ImageBuffer image = NoisyImage(c.width, c.height, unsigned(c.width * 1000 + c.height));
        int width = 0, height = 0;
        std::vector<uint32_t> decoded = DecodeWithLibpng(EncodePNG(image), width, height);
        EXPECT_EQ(c.width, width);
        EXPECT_EQ(c.height, height);
        EXPECT_EQ(std::vector<uint32_t>(image.pixels.get(), image.pixels.get() + c.width * c.height), decoded)
            << c.width << " x " << c.height;
    }
}

TEST(EncodePNG, RefusesPicturesItCannotHold)
{
    ImageBuffer empty(0, 5);
    EXPECT_THROW(EncodePNG(empty), std::invalid_argument);
    ImageBuffer broken(2, 2);
    // The constructor would refuse this width, so it is changed afterwards: the writers must check
    // the fields themselves before working out sizes from them.
    broken.width = -2;
    EXPECT_THROW(EncodePNG(broken), std::invalid_argument);
    EXPECT_THROW(EncodeBMP(broken), std::invalid_argument);
    EXPECT_THROW(EncodePPM(broken), std::invalid_argument);
}

TEST(EncodeBMP, HeaderOfOnePixel)
{
    const uint32_t source[] = { 0x123456 };
    ByteVector bmp = EncodeBMP(ImageBuffer(source, 1, 1));
    // The size 58 is 54 bytes of headers plus one padded row of 4, and 54 is also the offset of
    // the pixels. The resolution bytes 0x13, 0x0B make 2835 pixels per metre. The pixel is stored
    // blue first, followed by one byte of padding.
    const ByteVector expected = {
        'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
        40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,
        0, 0, 0, 0, 4, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0,
        0x56, 0x34, 0x12, 0,
    };
    EXPECT_EQ(expected, bmp);
}

TEST(EncodeBMP, RowsArePaddedAndBottomUp)
{
    struct Case
    {
        int width;
        size_t rowSize;
    };
    // Rows take 3 bytes a pixel, rounded up to a multiple of 4: width 3 needs 9 and gets 12, width
    // 4 needs exactly 12 and gets no padding.
    for (Case c : { Case{ 1, 4 }, Case{ 2, 8 }, Case{ 3, 12 }, Case{ 4, 12 }, Case{ 5, 16 } })
    {
        const int height = 3;
        ImageBuffer image(c.width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < c.width; ++x)
                image.pixels[y * c.width + x] = uint32_t(y + 1) << 16 | uint32_t(x + 1) << 8 | 0xAB;
        ByteVector bmp = EncodeBMP(image);
        ASSERT_EQ(54 + c.rowSize * height, bmp.size()) << c.width;
        EXPECT_EQ(bmp.size(), ReadLittleEndian32(bmp, 2));
        EXPECT_EQ(uint32_t(c.width), ReadLittleEndian32(bmp, 18));
        EXPECT_EQ(uint32_t(height), ReadLittleEndian32(bmp, 22));
        EXPECT_EQ(24u, ReadLittleEndian16(bmp, 28));
        EXPECT_EQ(c.rowSize * height, ReadLittleEndian32(bmp, 34));
        for (int fileRow = 0; fileRow < height; ++fileRow)
        {
            const unsigned char *row = &bmp[54 + size_t(fileRow) * c.rowSize];
            // The file starts with the bottom row, so file row 0 is y = 2 of the three.
            int y = height - 1 - fileRow;
            for (int x = 0; x < c.width; ++x)
            {
                EXPECT_EQ(0xAB, row[3 * x]);
                EXPECT_EQ(x + 1, row[3 * x + 1]);
                EXPECT_EQ(y + 1, row[3 * x + 2]);
            }
            // Padding has to be zero and not leftover memory; for width 4 the loop has nothing to
            // check.
            for (size_t p = 3 * size_t(c.width); p < c.rowSize; ++p)
                EXPECT_EQ(0, row[p]);
        }
    }
}

TEST(EncodePPM, ExactBytes)
{
    const uint32_t source[] = { 0x010203, 0x040506, 0x070809, 0xFFFEFD };
    ByteVector ppm = EncodePPM(ImageBuffer(source, 2, 2));
    std::string header = "P6\n2 2\n255\n";
    ByteVector expected(header.begin(), header.end());
    // Red comes first, rows run from the top down, and nothing pads them, in contrast to BMP.
    for (int b : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xFF, 0xFE, 0xFD })
        expected.push_back((unsigned char)b);
    EXPECT_EQ(expected, ppm);

    ByteVector wide = EncodePPM(ImageBuffer(612, 384));
    std::string wideHeader = "P6\n612 384\n255\n";
    ASSERT_EQ(wideHeader.size() + 612 * 384 * 3, wide.size());
    EXPECT_EQ(wideHeader, std::string(wide.begin(), wide.begin() + long(wideHeader.size())));
}

TEST(ThumbnailBytes, RoundTripAndFailure)
{
    ImageBuffer image = NoisyImage(13, 9, 7);
    ByteVector packed = PackImageBytes(image);
    ASSERT_GE(packed.size(), 16u);
    EXPECT_EQ(0, std::memcmp(packed.data(), "KWj\x01", 4));
    // The returned picture belongs to the caller, hence the delete below.
    ImageBuffer *unpacked = UnpackImageBytes(packed);
    ASSERT_NE(nullptr, unpacked);
    EXPECT_EQ(13, unpacked->width);
    EXPECT_EQ(9, unpacked->height);
    EXPECT_EQ(std::vector<uint32_t>(image.pixels.get(), image.pixels.get() + 13 * 9),
        std::vector<uint32_t>(unpacked->pixels.get(), unpacked->pixels.get() + 13 * 9));
    delete unpacked;

    testing::internal::CaptureStdout();
    // Half of the packed noise is still longer than the 16-byte minimum, so the call gets as far
    // as decompressing and reports -7. The empty vector that follows stops at the size check, and
    // the captured text holds both messages in that order.
    packed.resize(packed.size() / 2);
    EXPECT_EQ(nullptr, UnpackImageBytes(packed));
    EXPECT_EQ(nullptr, UnpackImageBytes(ByteVector()));
    EXPECT_EQ("Decompression failure, -7\nImage empty\n", testing::internal::GetCapturedStdout());

    // 70000 does not fit in the header's 16-bit width. The refusal arrives as an empty vector,
    // which callers have to check for.
    ImageBuffer tooWide(70000, 1);
    EXPECT_TRUE(PackImageBytes(tooWide).empty());
}

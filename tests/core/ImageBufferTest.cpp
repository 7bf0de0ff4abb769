/*
 * Checks the pixel buffer's construction, copying and size limits, then the packed thumbnail
 * format in both directions. A thumbnail is an 8-byte header followed by a bzip2 stream holding
 * the red, green and blue planes one after another. Helpers build such files by hand, so unpacking
 * can be tested apart from packing, and capture what unpacking prints, because its failures are
 * told apart only by the printed message. The bzip2 library itself serves as the reference for the
 * packed bytes.
 */
#include "core/ImageBuffer.h"

#include <bzlib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace
{
std::vector<unsigned char> Bzip2(const std::vector<unsigned char> &data)
{
    // bzip2 guarantees that its output fits in the input size plus 1% plus 600 bytes, so even
    // incompressible data cannot fail for lack of room.
    std::vector<unsigned char> out(data.size() + data.size() / 100 + 600);
    // Holds the capacity going in and the compressed length coming out. The input length passed
    // below is data.size(), so the extra zero byte is not compressed.
    unsigned length = unsigned(out.size());
    std::vector<unsigned char> source = data;
    source.push_back(0); // keeps the pointer valid for empty data
    EXPECT_EQ(BZ_OK, BZ2_bzBuffToBuffCompress(reinterpret_cast<char *>(out.data()), &length,
                         reinterpret_cast<char *>(source.data()), unsigned(data.size()), 9, 0, 0));
    out.resize(length);
    return out;
}

// A thumbnail file with the given header and a bzip2 stream of planes.
std::vector<unsigned char> Thumbnail(int width, int height, const std::vector<unsigned char> &planes)
{
    // Both sides are stored as 16 bits, low byte first: a width of 300 becomes 0x2C, 0x01. The
    // planes are not checked against the sides, which lets tests build files whose header and data
    // disagree.
    std::vector<unsigned char> file = { 'K', 'W', 'j', 1, (unsigned char)(width & 0xFF),
        (unsigned char)(width >> 8), (unsigned char)(height & 0xFF), (unsigned char)(height >> 8) };
    std::vector<unsigned char> stream = Bzip2(planes);
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

std::vector<uint32_t> Pixels(const uint32_t *pixels, int count)
{
    return std::vector<uint32_t>(pixels, pixels + count);
}

// What one unpacking call left behind: the pixels it returned, the sides it wrote and the text it
// printed.
struct Unpacked
{
    std::unique_ptr<uint32_t[]> pixels;
    int width, height;
    std::string printed;
};

Unpacked Unpack(const std::vector<unsigned char> &file)
{
    // No valid picture has a side of -1, so finding it afterwards shows that the call did not
    // write the sides.
    Unpacked result{ nullptr, -1, -1, "" };
    // Only one capture of stdout can be active, so each one must be ended by GetCapturedStdout
    // before the next begins.
    testing::internal::CaptureStdout();
    result.pixels = UnpackImage(file.data(), int(file.size()), result.width, result.height);
    result.printed = testing::internal::GetCapturedStdout();
    return result;
}
}

TEST(ImageBuffer, ConstructCopyAssign)
{
    ImageBuffer blank(3, 2);
    EXPECT_EQ(3, blank.width);
    EXPECT_EQ(2, blank.height);
    EXPECT_EQ(std::vector<uint32_t>(6, 0), Pixels(blank.pixels.get(), 6));

    const uint32_t source[] = { 1, 2, 3, 4, 5, 6 };
    ImageBuffer copied(source, 2, 3);
    EXPECT_NE(source, copied.pixels.get());
    EXPECT_EQ(Pixels(source, 6), Pixels(copied.pixels.get(), 6));

    ImageBuffer deep(copied);
    // Writing to the copy must not show in the original; shared pixels would make both read 99.
    deep.pixels[0] = 99;
    EXPECT_EQ(1u, copied.pixels[0]);

    blank = deep;
    EXPECT_EQ(2, blank.width);
    EXPECT_EQ(3, blank.height);
    EXPECT_EQ(99u, blank.pixels[0]);
    // Self-assignment must keep the pixels; freeing the old array before copying from it would
    // lose them.
    blank = blank;
    EXPECT_EQ(99u, blank.pixels[0]);

    ImageBuffer empty(0, 0);
    EXPECT_EQ(0, empty.width);
    // A null source is accepted when there are no pixels to copy, and the sides are still kept.
    // With 2 x 2 the same null is refused.
    ImageBuffer emptyCopy(nullptr, 0, 7);
    EXPECT_EQ(7, emptyCopy.height);
    EXPECT_THROW(ImageBuffer(nullptr, 2, 2), std::invalid_argument);
}

TEST(ImageBuffer, RefusesSizesNoArrayCanHave)
{
    struct Case
    {
        int width, height;
    };
    // Each side has to be checked before multiplying: -2 x -3 gives a harmless looking 6, and
    // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits. 0x20000000 pixels of 4 bytes are 2^31
    // bytes.
    for (Case c : { Case{ -1, 1 }, Case{ 1, -1 }, Case{ -2, -3 }, Case{ 0x20000000, 1 }, Case{ 65536, 65536 },
             Case{ 0x7FFFFFFF, 0x7FFFFFFF } })
    {
        EXPECT_THROW(ImageBuffer(c.width, c.height), std::bad_array_new_length) << c.width << " x " << c.height;
        // Only one pixel stands behind the pointer, so the size must be refused before anything is
        // copied.
        const uint32_t pixel = 0;
        EXPECT_THROW(ImageBuffer(&pixel, c.width, c.height), std::bad_array_new_length);
    }
}

TEST(Thumbnail, PacksThePlanesInOrder)
{
    const uint32_t source[] = { 0xFF0000, 0x0000FF };
    unsigned length = 0;
    std::unique_ptr<unsigned char[]> packed = PackImage(source, 2, 1, length);
    ASSERT_NE(nullptr, packed);
    // Unpacking treats fewer than 16 bytes as an empty image, so a packed picture must not be
    // shorter than that.
    ASSERT_GE(length, 16u);
    const unsigned char header[8] = { 'K', 'W', 'j', 1, 2, 0, 1, 0 };
    EXPECT_EQ(0, std::memcmp(header, packed.get(), 8));

    // More room than the 6 bytes expected, so that surplus plane bytes would show up in the
    // comparison instead of failing to fit.
    std::vector<unsigned char> planes(16);
    unsigned planeLength = unsigned(planes.size());
    ASSERT_EQ(BZ_OK, BZ2_bzBuffToBuffDecompress(reinterpret_cast<char *>(planes.data()), &planeLength,
                         reinterpret_cast<char *>(packed.get() + 8), length - 8, 0, 0));
    planes.resize(planeLength);
    // Red plane FF 00, green plane 00 00, blue plane 00 FF: each plane covers both pixels before
    // the next begins.
    EXPECT_EQ(std::vector<unsigned char>({ 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF }), planes);
}

TEST(Thumbnail, RoundTrip)
{
    // Noise and single pixels compress to more than three bytes a pixel; they must still pack.
    struct Case
    {
        int width, height;
        bool noisy;
    };
    // The fixed seed gives the same noise on every run.
    std::mt19937 rng(1234);
    // 0 x 5 must pack and unpack to a non-null, empty result. A width of 300 needs both of its
    // header bytes.
    for (Case c : { Case{ 1, 1, false }, Case{ 1, 1, true }, Case{ 2, 1, false }, Case{ 0, 5, false },
             Case{ 64, 48, true }, Case{ 153, 96, false }, Case{ 300, 3, true } })
    {
        std::vector<uint32_t> source(size_t(c.width) * size_t(c.height));
        // Colours are masked to 24 bits because only three planes are stored; a set top byte would
        // not survive the trip.
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = c.noisy ? (rng() & 0xFFFFFF) : uint32_t(i * 0x010203U) & 0xFFFFFF;
        unsigned length = 0;
        std::unique_ptr<unsigned char[]> packed = PackImage(source.data(), c.width, c.height, length);
        ASSERT_NE(nullptr, packed) << c.width << " x " << c.height;
        std::vector<unsigned char> file(packed.get(), packed.get() + length);

        Unpacked unpacked = Unpack(file);
        ASSERT_NE(nullptr, unpacked.pixels.get()) << unpacked.printed;
        EXPECT_EQ("", unpacked.printed);
        EXPECT_EQ(c.width, unpacked.width);
        EXPECT_EQ(c.height, unpacked.height);
        EXPECT_EQ(source, Pixels(unpacked.pixels.get(), int(source.size())));
    }
}

TEST(Thumbnail, FourthHeaderByteIsIgnored)
{
    std::vector<unsigned char> file = Thumbnail(2, 1, { 1, 2, 3, 4, 5, 6 });
    file[3] = 0xEE;
    Unpacked unpacked = Unpack(file);
    ASSERT_NE(nullptr, unpacked.pixels.get());
    // The first pixel takes the first byte of each plane, 1, 3 and 5, and the second takes 2, 4
    // and 6.
    EXPECT_EQ(std::vector<uint32_t>({ 0x010305, 0x020406 }), Pixels(unpacked.pixels.get(), 2));
}

TEST(Thumbnail, FailureMessages)
{
    std::vector<unsigned char> good = Thumbnail(2, 1, { 1, 2, 3, 4, 5, 6 });
    std::vector<unsigned char> badMagic = good;
    badMagic[2] = 'k';
    std::vector<unsigned char> damagedStream = good;
    damagedStream[8] = 'X'; // the stream's own "BZh" signature
    std::vector<unsigned char> damagedBlock = good;
    // Four bytes of stream header and six of block signature come first, so offset 10 is the first
    // byte of the block's stored checksum. The data still decode, but the checksum no longer
    // matches.
    damagedBlock[8 + 10] ^= 0xFF; // inside the first block's header
    std::vector<unsigned char> cutShort(good.begin(), good.begin() + long(8 + (good.size() - 8) / 2));

    struct Case
    {
        const char *what;
        std::vector<unsigned char> file;
        std::string printed;
    };
    // The numbers are bzip2's own result codes: -4 damaged data, -5 wrong signature, -7 unexpected
    // end, -8 output full. Too few bytes decompress without error and are caught by the size
    // comparison, while too many already overrun the output, so 5 and 7 bytes for 2 x 1 fail
    // differently.
    const Case cases[] = {
        { "nothing", {}, "Image empty\n" },
        { "15 bytes", std::vector<unsigned char>(good.begin(), good.begin() + 15), "Image empty\n" },
        { "bad magic", badMagic, "Image header invalid\n" },
        { "16 zero bytes", std::vector<unsigned char>(16, 0), "Image header invalid\n" },
        { "5 bytes for 2 x 1", Thumbnail(2, 1, { 1, 2, 3, 4, 5 }), "Result buffer size mismatch, 5 != 6\n" },
        { "no bytes for 1 x 1", Thumbnail(1, 1, {}), "Result buffer size mismatch, 0 != 3\n" },
        { "7 bytes for 2 x 1", Thumbnail(2, 1, { 1, 2, 3, 4, 5, 6, 7 }), "Decompression failure, -8\n" },
        { "bytes for an empty picture", Thumbnail(0, 9, { 1 }), "Decompression failure, -8\n" },
        { "damaged stream signature", damagedStream, "Decompression failure, -5\n" },
        { "damaged block", damagedBlock, "Decompression failure, -4\n" },
        { "stream cut short", cutShort, "Decompression failure, -7\n" },
    };
    for (const Case &c : cases)
    {
        Unpacked unpacked = Unpack(c.file);
        EXPECT_EQ(nullptr, unpacked.pixels.get()) << c.what;
        EXPECT_EQ(c.printed, unpacked.printed) << c.what;
        EXPECT_EQ(-1, unpacked.width) << c.what;
        EXPECT_EQ(-1, unpacked.height) << c.what;
    }
    Unpacked nullData{ nullptr, -1, -1, "" };
    testing::internal::CaptureStdout();
    // The claimed length of 100 passes the minimum, so the null pointer must be caught by itself.
    nullData.pixels = UnpackImage(nullptr, 100, nullData.width, nullData.height);
    EXPECT_EQ("Image empty\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(nullptr, nullData.pixels.get());
}

TEST(Thumbnail, HugeSizesAreRefusedBeforeAllocating)
{
    // Sides whose product overflows 32 bits (65535 x 65535 x 3 is about 12.9 GB) or exceeds what a
    // picture may hold are refused outright; a large but possible size claimed over a few bytes of data
    // costs only those data and ends in a size mismatch.
    struct Case
    {
        int width, height;
        std::string printed;
    };
    // 0x8000 x 0x4000 is 2^29 pixels, the count ImageBuffer refuses as well. 0x4000 x 0x4000 is
    // 2^28, which is allowed, and three bytes for each make the 805306368 in the message.
    const Case cases[] = {
        { 65535, 65535, "Decompression failure, -3\n" },
        { 0x8000, 0x4000, "Decompression failure, -3\n" },
        { 0x4000, 0x4000, "Result buffer size mismatch, 6 != 805306368\n" },
    };
    for (const Case &c : cases)
    {
        Unpacked unpacked = Unpack(Thumbnail(c.width, c.height, { 1, 2, 3, 4, 5, 6 }));
        EXPECT_EQ(nullptr, unpacked.pixels.get());
        EXPECT_EQ(c.printed, unpacked.printed) << c.width << " x " << c.height;
    }
}

TEST(Thumbnail, PackRefusesWhatTheHeaderCannotHold)
{
    const uint32_t pixel = 0x123456;
    // An arbitrary value that must still be there at the end: a refused call leaves the length
    // alone.
    unsigned length = 12345;
    // 65536 needs 17 bits, and its low 16 bits would be stored as a side of 0. As only one pixel
    // is behind the pointer, the refusal must also come before any pixel is read.
    EXPECT_EQ(nullptr, PackImage(&pixel, 65536, 1, length));
    EXPECT_EQ(nullptr, PackImage(&pixel, 1, 65536, length));
    EXPECT_EQ(nullptr, PackImage(&pixel, -1, 1, length));
    EXPECT_EQ(nullptr, PackImage(nullptr, 1, 1, length));
    EXPECT_EQ(12345u, length);
}

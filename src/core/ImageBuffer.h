#pragma once
// An RGB picture that is not the window itself (thumbnails, avatars, icons, screenshots), and the
// compressed thumbnail format "KWj" in which such pictures are stored and delivered.
//
// The record, the thumbnail format, raw RGB unpacking, colour ramps and the resizing functions (defined
// beside the resampler, src/core/resampler/ImageResize.cpp) live in the core library; the image file
// writers encode the record. Drawing glyphs into a picture needs the font: see graphics/Font.h.
//
// Every picture buffer of the family is one new[] array owned by a std::unique_ptr: uint32_t pixels,
// unsigned char for packed thumbnails and colour ramps.
#include <cstddef>
#include <cstdint>
#include <memory>

class ImageBuffer
{
public:
    // The largest pixel count a picture may have; larger (or negative) sizes throw
    // std::bad_array_new_length, as an over-long array allocation does.
    static constexpr int64_t MaxPixels = 0x1FFFFFFF;
    // width x height, or std::bad_array_new_length for a size no picture can have.
    static size_t PixelCount(int width, int height);

    // Row-major, pixel (x, y) at y * width + x, 0x00RRGGBB.
    std::unique_ptr<uint32_t[]> pixels;
    int width;
    int height;

    // All pixels 0.
    ImageBuffer(int width, int height);
    // Copies width x height words from source, which must not be null unless the picture is empty.
    ImageBuffer(const uint32_t *source, int width, int height);
    // Takes the width x height pixels over.
    ImageBuffer(std::unique_ptr<uint32_t[]> pixels, int width, int height);
    ImageBuffer(const ImageBuffer &other);
    ImageBuffer &operator=(const ImageBuffer &other);
    ~ImageBuffer();

    // Resizes in place; -1 for one side derives it from the other keeping the aspect ratio, -1 for both
    // changes nothing. With fixedRatio the result fits the requested box with the picture's aspect ratio.
    // resample uses the high-quality resampler (the picture stays as it was when that fails), otherwise
    // the nearest pixel is taken (a negative or too large size throws std::bad_array_new_length).
    // Defined beside the resampler.
    void Resize(int newWidth, int newHeight, bool resample, bool fixedRatio);
    void Resize(float factor, bool resample);
};

// Thumbnail format "KWj": bytes 0..2 the magic, byte 3 = 1 (ignored when read), width and height as
// unsigned 16-bit little-endian values at bytes 4 and 6, then from byte 8 one bzip2 stream of the red,
// green and blue planes (width x height bytes each, row-major).

// Packs width x height pixels. Returns the packed bytes and sets length to their count,
// or returns null when the picture cannot be stored (a side outside 0..65535, more than
// ImageBuffer::MaxPixels pixels, no pixels for a non-empty picture) or compression fails.
std::unique_ptr<unsigned char[]> PackImage(const uint32_t *pixels, int width, int height, unsigned &length);

// Unpacks a thumbnail. Returns width x height pixels and sets width and
// height, or logs one of "Image empty", "Image header invalid", "Decompression failure, <code>" or
// "Result buffer size mismatch, <got> != <expected>" on the output stream and returns null. A header that
// asks for more than ImageBuffer::MaxPixels pixels is refused as a decompression failure with bzip2's
// out-of-memory code, before anything is allocated for it.
std::unique_ptr<uint32_t[]> UnpackImage(const unsigned char *data, int length, int &width, int &height);

// Decompresses a bzip2 stream of interleaved red, green, blue bytes into width x height pixels (pixels the
// stream does not reach stay black). Returns the pixels, or null when the size is not valid, memory
// runs out or decompression fails.
std::unique_ptr<uint32_t[]> UnpackRGBImage(const unsigned char *data, int width, int height, int length);

// A colour ramp of size entries of red, green and blue bytes from count >= 2 stops (0xRRGGBB colours at
// positions in 0..1, sorted here in place, both arrays together). Entry i stands for position i / size.
// Returns the ramp (at least one byte), or null for fewer than 2 stops or a negative size.
std::unique_ptr<unsigned char[]> MakeGradient(uint32_t *colours, float *positions, int count, int size);

// Resizing, defined beside the resampler.

// Resizes pixels (0x00RRGGBB words) from sourceWidth x sourceHeight to destinationWidth x
// destinationHeight with the Lanczos resampler, each channel on its own. Returns the pixels, or null when a size is below 1, the result would exceed ImageBuffer::MaxPixels, or
// memory runs out (then "Out of memory!" is logged on the output stream).
std::unique_ptr<uint32_t[]> ResampleImage(const uint32_t *source, int sourceWidth, int sourceHeight, int destinationWidth,
    int destinationHeight);

// Nearest-neighbour scaling: destination (x, y) takes source ((x * sw) / dw, (y * sh) / dh). Returns
// dw x dh pixels; a side of 0 gives an empty array, an empty source a black one, and a
// negative side or more than ImageBuffer::MaxPixels pixels throws std::bad_array_new_length.
std::unique_ptr<uint32_t[]> ScaleImageNearest(const uint32_t *source, int sourceWidth, int sourceHeight, int destinationWidth,
    int destinationHeight);

// Averages factor x factor blocks (cut at the edges) into one pixel each, counting only non-zero pixels,
// so black counts as empty. Sets resultWidth and resultHeight to the sides divided by factor, rounded up,
// and returns the pixels; null (sizes 0) for a factor below 1 or a negative side.
std::unique_ptr<uint32_t[]> ShrinkImage(const uint32_t *source, int width, int height, int &resultWidth, int &resultHeight,
    int factor);

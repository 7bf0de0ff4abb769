#pragma once
// An RGB picture that is not the window itself (thumbnails, avatars, icons, screenshots), and the
// compressed thumbnail format "KWj" in which such pictures are stored and delivered.
//
// The whole picture interface is declared here. The record, the thumbnail format, raw RGB unpacking and
// colour ramps live in the core library (the image file writers encode the record); the resizing
// functions are defined beside the resampler (src/resampler/ImageResize.cpp) and the glyph functions
// with the font (src/graphics/Font.cpp), so only code that links sablix_graphics may call those.
#include <cstddef>
#include <cstdint>

class ImageBuffer
{
public:
    // The largest pixel count a picture may have; larger (or negative) sizes throw
    // std::bad_array_new_length, as an over-long array allocation does.
    static constexpr int64_t MaxPixels = 0x1FFFFFFF;
    // width x height, or std::bad_array_new_length for a size no picture can have.
    static size_t PixelCount(int width, int height);

    // Row-major, pixel (x, y) at y * width + x, 0x00RRGGBB. Owned (new[]), released with the record.
    uint32_t *pixels;
    int width;
    int height;

    // All pixels 0.
    ImageBuffer(int width, int height);
    // Copies width x height words from source, which must not be null unless the picture is empty.
    ImageBuffer(const uint32_t *source, int width, int height);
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

    // Glyph drawing into the picture; defined with the font in the rendering library.
    int DrawGlyph(int x, int y, char32_t c, int r, int g, int b, int a);
    int BlendGlyph(int x, int y, char32_t c, int r, int g, int b, int a);
    int AddGlyph(int x, int y, char32_t c, int r, int g, int b, int a);
};

// Thumbnail format "KWj": bytes 0..2 the magic, byte 3 = 1 (ignored when read), width and height as
// unsigned 16-bit little-endian values at bytes 4 and 6, then from byte 8 one bzip2 stream of the red,
// green and blue planes (width x height bytes each, row-major).

// Packs width x height pixels. Returns a malloc'd block (release with free) and sets length to its size,
// or returns null when the picture cannot be stored (a side outside 0..65535, more than
// ImageBuffer::MaxPixels pixels, no pixels for a non-empty picture) or compression fails.
unsigned char *PackImage(const uint32_t *pixels, int width, int height, unsigned &length);

// Unpacks a thumbnail. Returns malloc'd width x height pixels (release with free) and sets width and
// height, or logs one of "Image empty", "Image header invalid", "Decompression failure, <code>" or
// "Result buffer size mismatch, <got> != <expected>" on the output stream and returns null. A header that
// asks for more than ImageBuffer::MaxPixels pixels is refused as a decompression failure with bzip2's
// out-of-memory code, before anything is allocated for it.
uint32_t *UnpackImage(const unsigned char *data, int length, int &width, int &height);

// Decompresses a bzip2 stream of interleaved red, green, blue bytes into width x height pixels (pixels the
// stream does not reach stay black). Returns a new[] array, or null when the size is not valid, memory
// runs out or decompression fails.
uint32_t *UnpackRGBImage(const unsigned char *data, int width, int height, int length);

// A colour ramp of size entries of red, green and blue bytes from count >= 2 stops (0xRRGGBB colours at
// positions in 0..1, sorted here in place, both arrays together). Entry i stands for position i / size.
// Returns a calloc'd block (release with free), or null for fewer than 2 stops or a negative size.
unsigned char *MakeGradient(uint32_t *colours, float *positions, int count, int size);

// Resizing, defined beside the resampler.

// Resizes pixels (0x00RRGGBB words) from sourceWidth x sourceHeight to destinationWidth x
// destinationHeight with the Lanczos resampler, each channel on its own. Returns a new[] array (release
// with delete[]), or null when a size is below 1, the result would exceed ImageBuffer::MaxPixels, or
// memory runs out (then "Out of memory!" is logged on the output stream).
uint32_t *ResampleImage(const uint32_t *source, int sourceWidth, int sourceHeight, int destinationWidth,
    int destinationHeight);

// Nearest-neighbour scaling: destination (x, y) takes source ((x * sw) / dw, (y * sh) / dh). Returns a
// new[] array of dw x dh pixels; a side of 0 gives an empty array, an empty source a black one, and a
// negative side or more than ImageBuffer::MaxPixels pixels throws std::bad_array_new_length.
uint32_t *ScaleImageNearest(const uint32_t *source, int sourceWidth, int sourceHeight, int destinationWidth,
    int destinationHeight);

// Averages factor x factor blocks (cut at the edges) into one pixel each, counting only non-zero pixels,
// so black counts as empty. Sets resultWidth and resultHeight to the sides divided by factor, rounded up,
// and returns a new[] array; null (sizes 0) for a factor below 1 or a negative side.
uint32_t *ShrinkImage(const uint32_t *source, int width, int height, int &resultWidth, int &resultHeight,
    int factor);

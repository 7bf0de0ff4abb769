#pragma once
// An RGB picture that is not the window itself (thumbnails, avatars, icons, screenshots), and the
// compressed thumbnail format "KWj" in which such pictures are stored and delivered.
//
// The record lives in the core library because the image file writers encode it; the operations that
// need the resampler or the font (Resize, DrawGlyph, BlendGlyph, AddGlyph) are defined in the rendering
// library, and only code that links sablix_rendering may call them. "rendering/ImageBuffer.h" declares the
// rest of the image helpers (resampling, nearest scaling, shrinking, gradients).
#include <cstdint>

class ImageBuffer
{
public:
    // The largest pixel count a picture may have; larger (or negative) sizes throw
    // std::bad_array_new_length, as an over-long array allocation does.
    static constexpr int64_t MaxPixels = 0x1FFFFFFF;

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
    // Defined in the rendering library.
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
// height, or prints one of "Image empty", "Image header invalid", "Decompression failure, <code>" or
// "Result buffer size mismatch, <got> != <expected>" to standard output and returns null. A header that
// asks for more than ImageBuffer::MaxPixels pixels is refused as a decompression failure with bzip2's
// out-of-memory code, before anything is allocated for it.
uint32_t *UnpackImage(const unsigned char *data, int length, int &width, int &height);

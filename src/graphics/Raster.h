#pragma once
// The raster and text primitives of a 629 x 424 picture of 0x00RRGGBB words, row-major. The window
// surface (Graphics) and the renderer (which draws into whatever its Pixels point at: the surface, or
// the warp image during a lensed frame) both draw through these, so the two behave identically.
//
// Owner supplies uint32_t *RasterPixels(); a null picture draws nothing. Every shape is clipped to the
// picture before its loop (the contrast primitives to the 612 x 384 field), so coordinates and sizes of
// any value are safe. Colour and alpha arguments are 0..255; the primitives do not clamp them.
#include <cstdint>

class ImageBuffer;
class String;

template<class Owner>
class Raster
{
public:
    static constexpr int Width = 629;
    static constexpr int Height = 424;
    // The area of the field, to which the contrast primitives are confined.
    static constexpr int FieldWidth = 612;
    static constexpr int FieldHeight = 384;

    void DrawPixel(int x, int y, int r, int g, int b, int a);
    void DrawPixelAdditive(int x, int y, int r, int g, int b, int a);
    // Both ends included.
    void DrawLine(int x1, int y1, int x2, int y2, int r, int g, int b, int a);
    // One-pixel outline; rows with h = 1 (and columns with w = 1) are blended twice.
    void DrawRect(int x, int y, int w, int h, int r, int g, int b, int a);
    void FillRect(int x, int y, int w, int h, int r, int g, int b, int a);
    // Ellipse of radii rx, ry centred on (x, y).
    void DrawCircle(int x, int y, int rx, int ry, int r, int g, int b, int a);
    void FillCircle(int x, int y, int rx, int ry, int r, int g, int b, int a);
    // Blackens x < px <= x + w - 1, y < py <= y + h - 1: one pixel inside the given corner.
    void ClearRect(int x, int y, int w, int h);
    // Blended unless alpha >= 255. An image passing the right edge is not drawn at all.
    void DrawImage(const ImageBuffer *image, int x, int y, int alpha);
    void DrawImage(const uint32_t *pixels, int x, int y, int w, int h, int alpha);

    // Contrast pixels (light grey on dark, dark grey on light) inside the field area.
    void XorLine(int x1, int y1, int x2, int y2);
    // Every second pixel of the outline.
    void XorRect(int x, int y, int w, int h);
    // Where the w x h byte mask is non-zero.
    void XorImage(const unsigned char *mask, int x, int y, int w, int h);

    // One glyph, blended (or added) with each pixel's level alpha; returns x + the glyph's width.
    int DrawChar(int x, int y, char32_t c, int r, int g, int b, int a);
    int AddChar(int x, int y, char32_t c, int r, int g, int b, int a);
    // A text with its colour forms (0x0A new line, 0x01 inversion, 0x0E restore, 0x08 letter,
    // 0x0F r g b). Returns 0 for an empty text, otherwise x.
    int DrawText(int x, int y, const String &text, int r, int g, int b, int a);
    // The text four times in translucent black around (x, y), then in the colour.
    int DrawTextOutlined(int x, int y, const String &text, int r, int g, int b, int a);

private:
    uint32_t *Picture() { return static_cast<Owner *>(this)->RasterPixels(); }
};

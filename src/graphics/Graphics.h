#pragma once
// The window's drawing surface: 629 x 424 pixels 0x00RRGGBB (top byte 0), row-major, the pixel (x, y)
// at word y * 629 + x. Every screen, widget, dialog and script draws into it through the primitives of
// Raster and the text and icon operations here; the front end uploads it once per frame.
#include "graphics/Raster.h"

#include <cstdint>
#include <memory>

class ImageBuffer;
class String;

// A small picture made of one to three symbol glyphs (1..36); 0 means none.
using Icon = int;

class Graphics : public Raster<Graphics>
{
public:
    static constexpr int BufferBytes = Width * Height * 4;

    // The pixels start black.
    Graphics();
    Graphics(const Graphics &) = delete;
    Graphics &operator=(const Graphics &) = delete;
    ~Graphics();

    uint32_t *Data() { return pixels.get(); }
    const uint32_t *Data() const { return pixels.get(); }
    uint32_t *RasterPixels() { return pixels.get(); }

    // Every pixel black.
    void Clear();
    // Hooks the window engine and the thumbnail renderer call around a frame; they have no effect.
    void Acquire() {}
    void Release() {}
    void Finalise() {}

    // A packed picture: width byte, height byte, then width x height pixels of red, green, blue, alpha
    // bytes. Each pixel is added with alpha = its alpha x factor, truncated.
    void DrawRGBAImage(const unsigned char *picture, int x, int y, float factor);
    // A copy of the whole surface.
    std::unique_ptr<ImageBuffer> CaptureFrame() const;

    // invert selects the icon's second colour set (for light backgrounds).
    void DrawIcon(int x, int y, Icon icon, int alpha, bool invert);

    // Text metrics: functions of the text alone, in pixels. Colour forms are skipped as drawing skips
    // them; a form cut short by the end of the text ends the walk.
    static int CharWidth(char32_t c);
    // The sum of the glyph widths minus the trailing blank column; -1 for an empty text.
    static int TextWidth(const String &text);
    // The same over the first n glyphs (forms are not counted); stops at the end of the text.
    static int TextWidthOfFirst(const String &text, int n);
    // The number of glyphs before the first whose left half reaches x.
    static int CharIndexAtPosition(const String &text, int x);
    // The index into a multi-line text for the point (x, y) relative to its origin.
    static int CharIndexAtPosition(const String &text, int x, int y);
    // The position of an index in a multi-line text; returns the number of lines walked.
    static int PositionAtCharIndex(const String &text, int index, int &x, int &y);
    // The widest line and 10 + 12 per line break.
    static void TextSize(const String &text, int &width, int &height);
    // The height of the text when every glyph that would reach width starts a new line.
    static int WrappedTextHeight(const String &text, int width);
    // The position after the first n code points of the wrapped text; stops at the end of the text.
    static void WrappedPositionOfIndex(const String &text, int n, int width, int &x, int &y);

    // The two 200 x 200 packed pictures of the save windows (for DrawRGBAImage): a thumbnail with an
    // arrow down into a disc (local save), and a cloud with an arrow up from a thumbnail (upload).
    static const unsigned char *SaveSymbol();
    static const unsigned char *UploadSymbol();

private:
    std::unique_ptr<uint32_t[]> pixels;
};

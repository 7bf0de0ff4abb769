/*
 * Owns the frame's pixel buffer and puts packed pictures and numbered icons on it. Icons come from
 * a table of coloured font glyphs, which DrawIcon draws one over another. The two large symbols
 * are computed pixel by pixel on first use and then kept. They share one layout with
 * DrawRGBAImage: a width byte, a height byte, then four bytes per pixel in the order red, green,
 * blue, alpha.
 */
#include "graphics/Graphics.h"

#include "core/ImageBuffer.h"
#include "core/String.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// The trailing parentheses zero the buffer, so a new surface starts out the same as after Clear.
Graphics::Graphics() : pixels(new uint32_t[size_t(Width) * Height]())
{
}

Graphics::~Graphics() = default;

void Graphics::Clear()
{
    std::memset(pixels.get(), 0, BufferBytes);
}

void Graphics::DrawRGBAImage(const unsigned char *picture, int x, int y, float factor)
{
    // A null picture or a zero width or height draws nothing. Each side is a single byte, so a
    // picture is at most 255 x 255.
    if (!picture || !picture[0] || !picture[1])
        return;
    int w = picture[0], h = picture[1];
    const unsigned char *data = picture + 2;
    // Clips once to the visible columns and rows, so the loops visit no pixel off the surface.
    // With x = -5 the first column is 5; with x past the right edge c1 is negative and the loop
    // does not run. The 64-bit subtraction keeps a very negative x from overflowing.
    int c0 = std::max(0, -x), c1 = int(std::min<int64_t>(w, int64_t(Width) - x));
    int r0 = std::max(0, -y), r1 = int(std::min<int64_t>(h, int64_t(Height) - y));
    for (int row = r0; row < r1; ++row)
        for (int col = c0; col < c1; ++col)
        {
            const unsigned char *p = data + 4 * (size_t(row) * size_t(w) + size_t(col));
            // The factor scales the picture's own alpha, and the result is cut to a whole number:
            // 255 at factor 0.5 gives 127.
            float alpha = float(p[3]) * factor;
            // A factor no caller passes could leave the int range, where the conversion is undefined.
            alpha = std::clamp(alpha, -1e9f, 1e9f);
            DrawPixelAdditive(x + col, y + row, p[0], p[1], p[2], int(alpha));
        }
}

std::unique_ptr<ImageBuffer> Graphics::CaptureFrame() const
{
    return std::make_unique<ImageBuffer>(pixels.get(), Width, Height);
}

namespace
{
struct IconGlyph
{
    char32_t glyph;
    unsigned char normal[3];
    unsigned char inverted[3];
};

// Only the first count entries of glyphs are drawn; the rest of the array is zero. A record with
// more than three parts needs the array enlarged.
struct IconRecord
{
    int dx;
    int dy;
    int count;
    IconGlyph glyphs[3];
};

// Icons 1..36: position relative to the given point, then the glyphs in drawing order with their colours
// on dark and on light backgrounds.
const IconRecord icons[36] = {
    { 0, -1, 1, { { 0xE001, { 255, 255, 255 }, { 0, 0, 0 } } } },
    { 0, -1, 1, { { 0xE011, { 255, 255, 255 }, { 0, 0, 0 } } } },
    { 0, -1, 1, { { 0xE002, { 255, 255, 255 }, { 0, 0, 0 } } } },
    { -11, 0, 1, { { 0xE04B, { 0, 187, 18 }, { 0, 100, 0 } } } }, // with the text "Vote", below
    { 0, -1, 1, { { 0xE04A, { 187, 40, 0 }, { 100, 10, 0 } } } },
    { 0, -1, 1, { { 0xE003, { 255, 255, 255 }, { 0, 0, 0 } } } },
    { 0, -1, 1, { { 0xE012, { 255, 255, 255 }, { 0, 0, 0 } } } },
    { 0, 0, 1, { { 0xE004, { 255, 255, 255 }, { 0, 0, 0 } } } },
    { 0, 0, 3,
        { { 0xE058, { 255, 0, 0 }, { 255, 0, 0 } }, { 0xE059, { 0, 255, 0 }, { 0, 255, 0 } },
            { 0xE05A, { 0, 0, 255 }, { 0, 0, 255 } } } }, // added when not inverted
    { 0, 0, 1, { { 0xE04F, { 255, 255, 255 }, { 0, 0, 0 } } } },
    { 0, -1, 1, { { 0xE010, { 255, 255, 255 }, { 0, 0, 0 } } } },
    { 0, -1, 3,
        { { 0xE029, { 144, 48, 32 }, { 44, 48, 32 } }, { 0xE028, { 32, 144, 32 }, { 32, 44, 32 } },
            { 0xE027, { 255, 255, 255 }, { 128, 128, 128 } } } },
    { 0, -1, 1, { { 0xE026, { 255, 255, 255 }, { 32, 32, 32 } } } },
    { 0, -1, 2, { { 0xE014, { 192, 160, 64 }, { 192, 160, 64 } }, { 0xE013, { 255, 255, 255 }, { 32, 32, 32 } } } },
    { 0, -1, 1, { { 0xE04C, { 192, 160, 64 }, { 100, 80, 32 } } } },
    { 0, -1, 2, { { 0xE00E, { 30, 30, 180 }, { 30, 30, 180 } }, { 0xE00F, { 255, 255, 255 }, { 255, 255, 255 } } } },
    { 0, -1, 2, { { 0xE006, { 159, 47, 31 }, { 159, 47, 31 } }, { 0xE005, { 255, 255, 255 }, { 0, 0, 0 } } } },
    { 0, -1, 2, { { 0xE006, { 32, 144, 32 }, { 32, 144, 32 } }, { 0xE009, { 255, 255, 255 }, { 0, 0, 0 } } } },
    { 0, -1, 1, { { 0xE063, { 255, 255, 0 }, { 140, 140, 0 } } } },
    { 0, -1, 2, { { 0xE00B, { 32, 64, 128 }, { 32, 64, 128 } }, { 0xE00A, { 255, 255, 255 }, { 0, 0, 0 } } } },
    { 0, -1, 2, { { 0xE00C, { 160, 144, 32 }, { 160, 144, 32 } }, { 0xE004, { 255, 255, 255 }, { 0, 0, 0 } } } },
    { 0, -1, 1, { { 0xE02A, { 230, 230, 230 }, { 20, 20, 20 } } } },
    { 1, -1, 1, { { 0xE061, { 255, 255, 160 }, { 255, 255, 160 } } } },
    { 1, 0, 2, { { 0xE01B, { 255, 0, 0 }, { 255, 0, 0 } }, { 0xE01C, { 255, 255, 64 }, { 255, 255, 64 } } } },
    { 1, -1, 1, { { 0xE05F, { 200, 255, 255 }, { 200, 255, 255 } } } },
    { 1, -1, 1, { { 0xE044, { 100, 150, 255 }, { 50, 70, 180 } } } },
    { 1, -1, 1, { { 0xE03F, { 55, 255, 55 }, { 55, 180, 55 } } } },
    { 1, 0, 1, { { 0xE05B, { 255, 255, 200 }, { 50, 50, 0 } } } },
    { 1, 0, 2, { { 0xE054, { 255, 55, 55 }, { 180, 55, 55 } }, { 0xE055, { 55, 255, 55 }, { 55, 180, 55 } } } },
    { 1, 0, 1, { { 0xE019, { 255, 212, 32 }, { 180, 160, 16 } } } },
    { 1, -1, 1, { { 0xE018, { 128, 160, 255 }, { 128, 160, 255 } } } },
    { 1, -1, 1, { { 0xE05E, { 255, 255, 255 }, { 255, 255, 255 } } } },
    { 1, 0, 1, { { 0xE01A, { 212, 212, 212 }, { 20, 20, 20 } } } },
    { 3, -1, 2, { { 0xE03E, { 255, 0, 0 }, { 255, 0, 0 } }, { 0xE03D, { 255, 255, 255 }, { 0, 0, 0 } } } },
    { 0, 0, 1, { { 0xE060, { 255, 255, 255 }, { 0, 0, 0 } } } },
    { 1, 0, 1, { { 0xE053, { 205, 50, 205 }, { 255, 50, 255 } } } },
};

// Icon numbers start at 1, so this is icons[3], and the palette below is icons[8]. Both constants
// must follow if the table is reordered.
constexpr Icon voteIcon = 4;
constexpr Icon paletteIcon = 9;
}

void Graphics::DrawIcon(int x, int y, Icon icon, int alpha, bool invert)
{
    // A number outside the table draws the letter t in white, or black when inverted, instead of
    // reading past the array.
    if (icon < 1 || icon > 36)
    {
        int v = invert ? 0 : 255;
        DrawChar(x, y - 1, U't', v, v, v, alpha);
        return;
    }
    const IconRecord &record = icons[icon - 1];
    for (int k = 0; k < record.count; ++k)
    {
        const IconGlyph &part = record.glyphs[k];
        const unsigned char *c = invert ? part.inverted : part.normal;
        // The three palette glyphs are added so that their red, green and blue mix where they
        // overlap; plain drawing would let the later glyph cover the earlier ones.
        if (icon == paletteIcon && !invert)
            AddChar(x + record.dx, y + record.dy, part.glyph, c[0], c[1], c[2], alpha);
        else
            DrawChar(x + record.dx, y + record.dy, part.glyph, c[0], c[1], c[2], alpha);
    }
    if (icon == voteIcon)
    {
        const unsigned char *c = invert ? record.glyphs[0].inverted : record.glyphs[0].normal;
        // The word takes the glyph's colour and sits to its right: for x = 50 the glyph is placed
        // at 39 and the text at 52.
        DrawText(x + 2, y, String("Vote"), c[0], c[1], c[2], alpha);
    }
}

namespace
{
constexpr int symbolSide = 200;

// Builds a packed 200 x 200 picture from a function of the pixel position that returns red, green, blue
// and alpha.
template<class Shade>
std::vector<unsigned char> PackedSymbol(Shade shade)
{
    // The size is 2 + 4 * 200 * 200 = 160002 bytes. The side has to stay at or below 255 to fit
    // the two header bytes.
    std::vector<unsigned char> picture(2 + 4 * symbolSide * symbolSide);
    picture[0] = symbolSide;
    picture[1] = symbolSide;
    for (int y = 0; y < symbolSide; ++y)
        for (int x = 0; x < symbolSide; ++x)
        {
            // Rows follow each other without padding: pixel (10, 3) starts at 2 + 4 * (3 * 200 +
            // 10) = 2442.
            unsigned char *p = &picture[2 + 4 * (size_t(y) * symbolSide + size_t(x))];
            shade(float(x), float(y), p);
        }
    return picture;
}

// The casts keep only the low eight bits, so values have to be within 0 to 255 already.
void Put(unsigned char *p, int r, int g, int b, int a)
{
    p[0] = (unsigned char)r;
    p[1] = (unsigned char)g;
    p[2] = (unsigned char)b;
    p[3] = (unsigned char)a;
}

// A thumbnail frame: a grey outline with a dim inside, the box [x0, x1) x [y0, y1).
bool Thumbnail(float x, float y, float x0, float y0, float x1, float y1, unsigned char *p)
{
    // False means the pixel is outside and p is untouched, so the caller's earlier colour stays.
    if (x < x0 || x >= x1 || y < y0 || y >= y1)
        return false;
    bool edge = x < x0 + 3 || x >= x1 - 3 || y < y0 + 3 || y >= y1 - 3;
    if (edge)
        Put(p, 200, 200, 200, 255);
    else
        Put(p, 60, 70, 90, 120);
    return true;
}

// A green arrow along the vertical axis at cx, its head at headY pointing down (down true) or up.
bool Arrow(float x, float y, float cx, float tailY, float headY, bool down, unsigned char *p)
{
    // Distances are measured from the tail towards the head, so one set of tests serves both
    // directions. Without the sign, an upward arrow would have a negative length and match
    // nothing.
    float dir = down ? 1.0f : -1.0f;
    float along = (y - tailY) * dir, length = (headY - tailY) * dir;
    if (along < 0 || along > length)
        return false;
    // The shaft reaches 9 to each side, and the last 30 pixels form the head. From tail 20 to head
    // 130 the length is 110, so the head starts past y = 100 at a half-width of nearly 33 and
    // narrows to 0 at y = 130.
    float half = along > length - 30 ? (length - along) * 1.1f : 9.0f;
    if (std::fabs(x - cx) > half)
        return false;
    Put(p, 40, 220, 60, 255);
    return true;
}
}

const unsigned char *Graphics::SaveSymbol()
{
    // Built on the first call and kept until the program ends, so the returned pointer stays valid
    // and must not be freed. Shapes are tested from front to back and the first hit ends the
    // pixel, which puts the arrow over the disc.
    static const std::vector<unsigned char> picture = PackedSymbol([](float x, float y, unsigned char *p) {
        // Starts the pixel fully transparent, which is how it stays when no shape covers it.
        Put(p, 0, 0, 0, 0);
        if (Arrow(x, y, 100, 20, 130, true, p))
            return;
        float dx = (x - 100) / 80, dy = (y - 150) / 30;
        // d is 0 at the centre (100, 150) and 1 on the rim of an ellipse 80 wide and 30 high to
        // each side. Below 0.04, a fifth of the way out, is the hole; above 0.8 is the opaque rim.
        // At (100, 178) d is about 0.87, so that pixel is rim.
        float d = dx * dx + dy * dy;
        if (d <= 1.0f)
        {
            if (d < 0.04f)
                Put(p, 0, 0, 0, 0);
            else
                Put(p, 150, 160, 180, d > 0.8f ? 255 : 140);
            return;
        }
        Thumbnail(x, y, 40, 10, 160, 100, p);
    });
    return picture.data();
}

const unsigned char *Graphics::UploadSymbol()
{
    static const std::vector<unsigned char> picture = PackedSymbol([](float x, float y, unsigned char *p) {
        Put(p, 0, 0, 0, 0);
        if (Arrow(x, y, 100, 150, 40, false, p))
            return;
        auto blob = [&](float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
        // Three circles make the cloud's bumps, and the box fills the gaps and gives it a flat
        // base at y = 110, level with the lowest circle.
        if (blob(70, 70, 35) || blob(115, 55, 45) || blob(150, 80, 30) || (y >= 70 && y <= 110 && x >= 45 && x <= 165))
        {
            Put(p, 220, 225, 235, 200);
            return;
        }
        // Tested last, so the arrow's tail, which starts at y = 150, shows in front of the frame.
        Thumbnail(x, y, 45, 120, 155, 195, p);
    });
    return picture.data();
}

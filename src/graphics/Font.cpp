// Glyph lookup, the text metrics and glyph drawing into pictures. Drawing text on a surface is Raster's.
#include "graphics/Font.h"

#include "core/ImageBuffer.h"
#include "core/String.h"
#include "graphics/Graphics.h"
#include "graphics/Pixel.h"

const unsigned char *font::Glyph(char32_t c)
{
    for (int pass = 0; pass < 2; ++pass)
    {
        int offset = 0;
        for (const GlyphRange *range = GlyphRanges; range->first || range->last; ++range)
        {
            if (c >= range->first && c <= range->last)
                return GlyphBitmaps + GlyphOffsets[offset + int(c - range->first)];
            offset += int(range->last - range->first) + 1;
        }
        c = 0xFFFD;
    }
    return GlyphBitmaps;
}

size_t font::TextLength(const String &text)
{
    size_t end = text.find(char32_t(0));
    return end == String::npos ? text.size() : end;
}

bool font::LetterColour(char32_t letter, int &r, int &g, int &b)
{
    struct Entry
    {
        char32_t letter;
        int r, g, b;
    };
    static constexpr Entry colours[] = {
        { U'b', 0, 0, 255 },
        { U'g', 192, 192, 192 },
        { U'l', 255, 75, 75 },
        { U'o', 255, 216, 32 },
        { U'r', 255, 0, 0 },
        { U't', 32, 170, 255 },
        { U'w', 255, 255, 255 },
    };
    for (const Entry &e : colours)
        if (e.letter == letter)
        {
            r = e.r;
            g = e.g;
            b = e.b;
            return true;
        }
    return false;
}

namespace
{
// The units of a text as the measures see them: visit(c, form) for every code point that is no colour
// form (form 0), and for each 0x08 and 0x0F form with the number of code points it takes up (2 or 4). The
// first code point 0 ends the text; a form cut short by that end ends the walk, as it ends drawing; so
// does visit returning false.
template<class Visit>
void Walk(const String &text, Visit visit)
{
    size_t n = font::TextLength(text);
    for (size_t i = 0; i < n; ++i)
    {
        int form = 0;
        if (text[i] == 0x08)
            form = i + 1 < n ? 2 : -1;
        else if (text[i] == 0x0F)
            form = i + 3 < n ? 4 : -1;
        if (form < 0 || !visit(text[i], form))
            return;
        if (form)
            i += size_t(form - 1);
    }
}
}

int Graphics::CharWidth(char32_t c)
{
    return font::Width(c);
}

int Graphics::TextWidth(const String &text)
{
    return TextWidthOfFirst(text, INT32_MAX);
}

int Graphics::TextWidthOfFirst(const String &text, int n)
{
    int width = 0;
    int counted = 0;
    Walk(text, [&](char32_t c, int form) {
        if (counted >= n)
            return false;
        if (!form)
        {
            width += font::Width(c);
            ++counted;
        }
        return true;
    });
    return width - 1;
}

int Graphics::CharIndexAtPosition(const String &text, int x)
{
    int sum = 0;
    int index = 0;
    Walk(text, [&](char32_t c, int form) {
        if (form)
            return true;
        int w = font::Width(c);
        if (sum + (w >> 1) >= x)
            return false;
        sum += w;
        ++index;
        return true;
    });
    return index;
}

int Graphics::CharIndexAtPosition(const String &text, int x, int y)
{
    int index = 0;
    int lineTop = -2;
    int sum = 0;
    Walk(text, [&](char32_t c, int form) {
        if (form)
        {
            index += form;
            return true;
        }
        if (c == 0x0A)
        {
            lineTop += font::LineHeight;
            ++index;
            sum = 0;
            return true;
        }
        int w = font::Width(c);
        if ((sum + (w >> 1) >= x && y <= lineTop + font::LineHeight) || y < lineTop)
            return false;
        sum += w;
        ++index;
        return true;
    });
    return index;
}

int Graphics::PositionAtCharIndex(const String &text, int index, int &x, int &y)
{
    x = 0;
    y = 0;
    int lines = 1;
    int remaining = index;
    // An index inside a colour form stops at the form: the form is used up as a whole.
    Walk(text, [&](char32_t c, int form) {
        if (remaining <= 0)
            return false;
        if (form)
            remaining -= form;
        else if (c == 0x0A)
        {
            x = 0;
            y += font::LineHeight;
            ++lines;
            --remaining;
        }
        else
        {
            x += font::Width(c);
            --remaining;
        }
        return true;
    });
    return lines;
}

void Graphics::TextSize(const String &text, int &width, int &height)
{
    int widest = 0;
    int line = 0;
    height = 10;
    Walk(text, [&](char32_t c, int form) {
        if (form)
            return true;
        if (c == 0x0A)
        {
            widest = std::max(widest, line);
            line = 0;
            height += font::LineHeight;
        }
        else
            line += font::Width(c);
        return true;
    });
    width = std::max(widest, line);
}

int Graphics::WrappedTextHeight(const String &text, int width)
{
    int height = font::LineHeight;
    int line = 0;
    Walk(text, [&](char32_t c, int form) {
        if (form)
            return true;
        if (c == 0x0A)
        {
            height += font::LineHeight;
            line = 0;
            return true;
        }
        int w = font::Width(c);
        line += w;
        if (line >= width)
        {
            line = w;
            height += font::LineHeight;
        }
        return true;
    });
    return height;
}

void Graphics::WrappedPositionOfIndex(const String &text, int n, int width, int &x, int &y)
{
    int line = 0;
    y = 0;
    // Every code point up to the end of the text counts here, the forms included.
    size_t end = font::TextLength(text);
    for (size_t i = 0; i < end && int64_t(i) < n; ++i)
    {
        line += font::Width(text[i]);
        if (line >= width)
        {
            y += font::LineHeight;
            line = 0;
        }
    }
    x = line - 1;
}

namespace
{
// Applies combine(old pixel, level alpha) to every pixel of the glyph's cell inside the picture.
template<class Combine>
int GlyphIntoPicture(ImageBuffer &image, int x, int y, char32_t c, int a, Combine combine)
{
    if (!image.pixels)
        return font::Advance(x, font::Width(c));
    return font::ForEachGlyphPixel(x, y, c, image.width, image.height, [&](int px, int py, int level) {
        uint32_t &p = image.pixels[size_t(py) * size_t(image.width) + size_t(px)];
        p = combine(p, font::LevelAlpha(a, level));
    });
}
}

int DrawGlyph(ImageBuffer &image, int x, int y, char32_t c, int r, int g, int b, int a)
{
    return GlyphIntoPicture(image, x, y, c, a,
        [&](uint32_t, int l) { return PixelRGB((r * l) >> 8, (g * l) >> 8, (b * l) >> 8); });
}

int BlendGlyph(ImageBuffer &image, int x, int y, char32_t c, int r, int g, int b, int a)
{
    return GlyphIntoPicture(image, x, y, c, a, [&](uint32_t p, int l) { return BlendPixel(p, r, g, b, l); });
}

int AddGlyph(ImageBuffer &image, int x, int y, char32_t c, int r, int g, int b, int a)
{
    return GlyphIntoPicture(image, x, y, c, a, [&](uint32_t p, int l) { return AddPixel(p, r, g, b, l); });
}
